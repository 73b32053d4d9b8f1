// Loads texture assets from image files.

#include "engine/ui/Texture.h"

#include "engine/core/AssetStandIn.h"

namespace engine {

// Builds a texture that holds its path and the image file's content, leaving pixels empty so that
// width() and height() follow the image.
std::shared_ptr<const Texture> Texture::load(const std::string& path, const std::string& file) {
    return readOrStandIn<Texture>(path, [&] {
        auto asset = std::make_shared<Texture>();
        asset->path = path;
        asset->image = ImageFile::read(file);
        return asset;
    });
}

}  // namespace engine
