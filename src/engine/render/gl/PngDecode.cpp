// PNG bytes to RGBA pixels through SDL2_image.

#include "engine/render/gl/PngDecode.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/ui/ImageFile.h"

namespace engine {

// Passes the file's bytes through two SDL surfaces, one as decoded and one converted to RGBA, then
// copies the second into a plain vector. Each failure leaves as a std::runtime_error, which
// GlTextures::fromFile turns into its error line, and a surface still held is freed before the
// throw.
DecodedImage decodePng(const ImageFile& image) {
    if (image.described) throw std::runtime_error("a described image has no pixels to decode");
    if (image.bytes.empty()) throw std::runtime_error("no image bytes");
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (image.bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw std::runtime_error("an image file above 2 GiB");
    SDL_RWops* in = SDL_RWFromConstMem(image.bytes.data(), static_cast<int>(image.bytes.size()));
    if (!in) throw std::runtime_error(std::string("cannot read the bytes: ") + SDL_GetError());
    // The 1 hands `in` to SDL_image, which closes it whether or not the decoding succeeds; closing
    // it here too would free it twice.
    SDL_Surface* loaded = IMG_LoadTyped_RW(in, 1, "PNG");
    if (!loaded) throw std::runtime_error(std::string("the PNG data does not decode: ") + IMG_GetError());
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, as the GL_RGBA upload
    // of unsigned bytes reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error(std::string("cannot convert the pixels to RGBA: ") + SDL_GetError());
    DecodedImage out;
    out.width = rgba->w;
    out.height = rgba->h;
    if (out.width != image.width || out.height != image.height) {
        SDL_FreeSurface(rgba);
        throw std::runtime_error("the PNG data holds " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                                 " pixels, its header says " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height));
    }
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so pitch can exceed `row`; copying row by row drops the padding.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
