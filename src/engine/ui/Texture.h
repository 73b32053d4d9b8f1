#pragma once
// A texture asset: an image file under data/ that raw images show whole, loaded once per path; or
// pixels that the engine writes itself (a video's pictures), raised in revision at each change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ImageFile.h"

namespace engine {

class Texture {
public:
    static constexpr const char* kindName = "texture";
    std::string path;  // under data/, as data names it
    ImageFile image;
    std::vector<std::uint8_t> pixels;  // decoded RGBA8 rows, top row first; empty: decode image
    std::uint64_t revision = 0;  // raised each time pixels change
    int pixelWidth = 0, pixelHeight = 0;  // the size of pixels

    int width() const { return pixels.empty() ? image.width : pixelWidth; }
    int height() const { return pixels.empty() ? image.height : pixelHeight; }

    // The asset loader: the image in `file`, or, when it is missing or not an image, one error line
    // and an empty image (0 x 0) in its place.
    static std::shared_ptr<const Texture> load(const std::string& path, const std::string& file);
};

}  // namespace engine
