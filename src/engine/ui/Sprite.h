#pragma once
// A sprite asset: an image file under data/ that UI images draw, loaded once per path.

#include <memory>
#include <string>

#include "engine/ui/ImageFile.h"

namespace engine {

class Sprite {
public:
    static constexpr const char* kindName = "sprite";
    std::string path;  // under data/, as data names it
    ImageFile image;

    int width() const { return image.width; }
    int height() const { return image.height; }

    // The asset loader: the image in `file`, or, when it is missing or not an image, one error line
    // and an empty image (0 x 0) in its place.
    static std::shared_ptr<const Sprite> load(const std::string& path, const std::string& file);
};

}  // namespace engine
