// Loads sprite assets from image files.

#include "engine/ui/Sprite.h"

#include "engine/core/AssetStandIn.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::load(const std::string& path, const std::string& file) {
    return readOrStandIn<Sprite>(path, [&] {
        auto asset = std::make_shared<Sprite>();
        asset->path = path;
        asset->image = ImageFile::read(file);
        return asset;
    });
}

}  // namespace engine
