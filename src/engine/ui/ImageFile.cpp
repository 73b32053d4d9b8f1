// Reads image files: a PNG's size from its header chunk, its chunks checked against the file, or a JSON
// description of a plain image.

#include "engine/ui/ImageFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// An image side above this is refused: no image of the game comes near it, a corrupt header must not
// pass as a huge picture, and its decoded pixels (256 MB at most) stay well inside what a decoder's
// 32-bit sizes can count.
constexpr std::uint32_t kMaxSide = 8192;

// The checksum of PNG chunks (CRC-32, reflected, polynomial 0xEDB88320), a byte at a time from a table.
constexpr auto kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

// Walks the chunks (a length, a four-letter type, the data, a checksum), each length against the
// file and each checksum against its chunk: the header chunk first, image data, the end chunk. This
// is all a headless run reads of a picture, so a file cut short or damaged is refused here in every
// build, not only where the window decodes its pixels.
void readPng(ImageFile& image, const std::string& file) {
    const auto& b = image.bytes;
    bool haveHeader = false;
    bool haveData = false;
    std::size_t at = 8;
    for (;;) {
        if (b.size() - at < 12) refuse(file, "a truncated PNG file (it ends before its end chunk)");
        const std::uint32_t length = bigEndian32(&b[at]);
        if (length > b.size() - at - 12) refuse(file, "a truncated PNG file (a chunk runs past its end)");
        const std::uint8_t* type = &b[at + 4];
        const std::uint8_t* data = type + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        for (char c : name)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                refuse(file, "a damaged PNG file (a chunk without a type)");
        if (crc32(type, length + 4) != bigEndian32(data + length))
            refuse(file, "a damaged PNG file (its " + name + " chunk fails its checksum)");
        at += 12 + std::size_t(length);
        if (!haveHeader) {
            // The header chunk comes first: length 13, type "IHDR", then width and height.
            if (name != "IHDR" || length != 13) refuse(file, "a PNG file whose first chunk is not its header");
            const std::uint32_t w = bigEndian32(data);
            const std::uint32_t h = bigEndian32(data + 4);
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
                refuse(file, "a PNG image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (" +
                                 std::to_string(kMaxSide) + " at most on a side)");
            image.width = static_cast<int>(w);
            image.height = static_cast<int>(h);
            haveHeader = true;
        } else if (name == "IDAT") {
            haveData = true;
        } else if (name == "IEND") {
            break;
        }
    }
    if (!haveData) refuse(file, "a PNG file without image data");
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
        if (v <= 0 || v > kMaxSide)
            refuse(file, std::string("an image ") + key + " of " + std::to_string(v) + " (from 1 to " +
                             std::to_string(kMaxSide) + ")");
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
