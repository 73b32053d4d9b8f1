#pragma once
// A texture asset: an image file under data/ that raw images show whole and mesh renderers wrap their
// meshes in, loaded once per path. Its pixels can also be written in memory (a video's frames): then
// those are shown instead of the file.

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

    // The size of `pixels` in pixels; whoever writes pixels sets these with them (and raises revision).
    int pixelWidth = 0;
    int pixelHeight = 0;

    // The size of what is shown: the written pixels' while there are any, else the image file's.
    int width() const { return pixels.empty() ? image.width : pixelWidth; }
    int height() const { return pixels.empty() ? image.height : pixelHeight; }

    // The asset loader: the image in `file`, or, when it is missing or not an image, one error line
    // and an empty image (0 x 0) in its place.
    static std::shared_ptr<const Texture> load(const std::string& path, const std::string& file);
};

}  // namespace engine
