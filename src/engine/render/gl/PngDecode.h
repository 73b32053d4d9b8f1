#pragma once
// Decodes an image file's PNG bytes into RGBA pixels (SDL2_image), for the window's textures; the
// headless engine keeps image files undecoded.

#include <cstdint>
#include <vector>

namespace engine {

class ImageFile;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 8 bits a channel, rows top first, no padding
};

// The pixels of `image` (a PNG file's bytes). Throws std::runtime_error saying why when the bytes do not
// decode, or decode to another size than the file's header gave.
DecodedImage decodePng(const ImageFile& image);

}  // namespace engine
