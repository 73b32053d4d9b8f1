// PNG image files decoded for the window's textures: the pixels as the file holds them, and a clear
// refusal for files whose data is broken though their header reads well.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/gl/PngDecode.h"
#include "engine/ui/ImageFile.h"

namespace {

// A 3 x 2 PNG: the top row red, green, blue; the bottom row white, black, half see-through grey.
const std::uint8_t kPixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};

std::filesystem::path writePng(const std::filesystem::path& dir) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // Rows are copied one at a time because the surface's pitch may be larger than the 12 bytes (3
    // pixels of 4) that a row takes in kPixels. Row 1 is read from byte 12 of kPixels but written
    // at byte pitch of the surface.
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, kPixels + y * 12, 12);
    const std::filesystem::path file = dir / "small.png";
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and so
    // can't stand in a function that returns one.
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return file;
}

class ImageDecodeTest : public ::testing::Test {
public:
    ImageDecodeTest() {
        // The process id keeps test processes running side by side out of each other's directory,
        // which the destructor deletes whole.
        dir = std::filesystem::temp_directory_path() / ("image_decode_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        png = writePng(dir);
    }
    ~ImageDecodeTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir, png;
};

TEST_F(ImageDecodeTest, APngDecodesToItsPixelsTopRowFirst) {
    const engine::ImageFile file = engine::ImageFile::read(png.string());
    const engine::DecodedImage image = engine::decodePng(file);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // The last pixel, 128 in all four channels, also shows that colour is not multiplied by alpha
    // on the way: that would give about 64.
    EXPECT_EQ(image.rgba, std::vector<std::uint8_t>(std::begin(kPixels), std::end(kPixels)));
}

TEST_F(ImageDecodeTest, BrokenImageDataIsRefusedWithItsReason) {
    const engine::ImageFile good = engine::ImageFile::read(png.string());
    struct Case {
        const char* what;
        std::function<void(engine::ImageFile&)> spoil;
        const char* reason;
    };
    // A PNG opens with 8 signature bytes and a 25-byte header chunk, so a cut at 40 bytes keeps
    // the header whole.
    const std::vector<Case> cases = {
        {"cut after its header", [](engine::ImageFile& f) { f.bytes.resize(40); }, "does not decode"},
        {"its pixel data overwritten",
         [](engine::ImageFile& f) {
             // The next chunk's length and type take 8 more bytes, so its data starts at 41. The
             // last 12 bytes, the closing chunk, are left as they were.
             for (std::size_t i = 41; i < f.bytes.size() - 12; ++i) f.bytes[i] = 0x5a;
         },
         "does not decode"},
        {"a header changed after it was read (its size no longer the data's)",
         [](engine::ImageFile& f) { f.width = 4; }, "header says 4 x 2"},
        {"a described image", [](engine::ImageFile& f) { f.described = true; }, "described"},
        {"an empty stand-in", [](engine::ImageFile& f) { f = engine::ImageFile{}; }, "no image bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy, so no damage carries over to the next.
        engine::ImageFile file = good;
        c.spoil(file);
        try {
            engine::decodePng(file);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
