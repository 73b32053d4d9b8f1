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

    // Throws std::runtime_error naming `file` when it is missing or not an image.
    static std::shared_ptr<const Sprite> load(const std::string& path, const std::string& file);
};

}  // namespace engine
