// Reads image files: a PNG's size from its header chunk, or a JSON description of a plain image.

#include "engine/ui/ImageFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A PNG image side above this is refused: no image of the game comes near it, and a corrupt header
// must not pass as a huge picture.
constexpr std::uint32_t kMaxSide = 1u << 15;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

void readPng(ImageFile& image, const std::string& file) {
    // The header chunk comes first: length 13, type "IHDR", then width and height.
    const auto& b = image.bytes;
    if (b.size() < 8 + 8 + 13) refuse(file, "a PNG file too short for its header");
    if (bigEndian32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0)
        refuse(file, "a PNG file whose first chunk is not its header");
    const std::uint32_t w = bigEndian32(&b[16]);
    const std::uint32_t h = bigEndian32(&b[20]);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        refuse(file, "a PNG image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
}

void readDescription(ImageFile& image, const std::string& file) {
    nlohmann::json d;
    try {
        d = nlohmann::json::parse(image.bytes.begin(), image.bytes.end());
    } catch (const nlohmann::json::exception&) {
        refuse(file, "neither a PNG image nor a JSON image description");
    }
    auto side = [&](const char* key) {
        if (!d.is_object() || !d.contains(key) || !d[key].is_number_integer())
            refuse(file, std::string("an image description needs an integer \"") + key + "\"");
        long long v = d[key].get<long long>();
        if (v <= 0 || v > kMaxSide) refuse(file, std::string("an image ") + key + " of " + std::to_string(v));
        return static_cast<int>(v);
    };
    image.width = side("width");
    image.height = side("height");
    if (d.contains("color")) {
        const auto& c = d["color"];
        if (!c.is_array() || (c.size() != 3 && c.size() != 4))
            refuse(file, "an image colour is [r, g, b] or [r, g, b, a]");
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!c[i].is_number()) refuse(file, "an image colour is made of numbers");
            image.color[i] = c[i].get<float>();
        }
    }
    for (const auto& [key, value] : d.items())
        if (key != "width" && key != "height" && key != "color")
            refuse(file, "an image description has no \"" + key + "\"");
    image.described = true;
}

}  // namespace

ImageFile ImageFile::read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) refuse(file, "no such image file");
    ImageFile image;
    image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) refuse(file, "the image file could not be read");
    if (image.bytes.size() >= 8 && std::memcmp(image.bytes.data(), kPngSignature, 8) == 0)
        readPng(image, file);
    else
        readDescription(image, file);
    return image;
}

}  // namespace engine
