#pragma once
// The contents of an image file under data/: its bytes and its size in pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A PNG file (the size comes from its header chunk), or a small JSON description of a plain image,
// {"width": W, "height": H, "color": [r, g, b, a]?}, for data written by hand. Pixels are not decoded
// here (the window decodes them where it draws them), but a PNG file's chunks are walked and their
// checksums checked, so a file cut short or damaged is refused in a headless run as well. Either form
// is at most 8192 pixels on a side.
class ImageFile {
public:
    int width = 0;
    int height = 0;
    bool described = false;              // a JSON description rather than a PNG
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // a description's colour
    std::vector<std::uint8_t> bytes;

    // Throws std::runtime_error naming `file` when it is missing, unreadable, neither form, damaged
    // or too large.
    static ImageFile read(const std::string& file);
};

}  // namespace engine
