// The GL texture cache of the UI's image assets, on an offscreen GL ES context (SDL's offscreen video
// driver over Mesa): a texture's written pixels uploaded once and again only when their revision
// rises, a PNG sprite decoded once, broken pixels and files named in one error line (with the object
// showing them, for a mesh's texture) and drawn as a plain colour, and the textures of assets that are
// gone given back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class GlTexturesTest : public ::testing::Test {
public:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("textures", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << SDL_GetError();
        textures_ = std::make_unique<engine::GlTextures>();
    }
    void TearDown() override {
        textures_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // The texture's pixels as GL holds them, read back through a framebuffer.
    static Bytes read(unsigned texture, int width, int height) {
        GLuint fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        Bytes out(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fb);
        return out;
    }
    static std::shared_ptr<engine::Texture> written(Bytes pixels, int width, int height) {
        auto t = std::make_shared<engine::Texture>();
        t->path = "video/frames";
        t->pixels = std::move(pixels);
        t->pixelWidth = width;
        t->pixelHeight = height;
        return t;
    }
    engine::GlTextures& textures() { return *textures_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<engine::GlTextures> textures_;
};

TEST_F(GlTexturesTest, WrittenPixelsAreUploadedOnceAndAgainWhenTheirRevisionRises) {
    const Bytes redGreen = {255, 0, 0, 255, 0, 255, 0, 255};
    auto frame = written(redGreen, 2, 1);
    EXPECT_EQ(frame->width(), 2);
    EXPECT_EQ(frame->height(), 1);
    const unsigned first = textures().of(std::shared_ptr<const engine::Texture>(frame)).texture;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(read(first, 2, 1), redGreen);

    // Pixels changed without a new revision are not looked at again.
    frame->pixels = {0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(textures().of(std::shared_ptr<const engine::Texture>(frame)).texture, first);
    EXPECT_EQ(read(first, 2, 1), redGreen);
    ++frame->revision;
    EXPECT_EQ(textures().of(std::shared_ptr<const engine::Texture>(frame)).texture, first);
    EXPECT_EQ(read(first, 2, 1), frame->pixels);

    // A frame of another size.
    frame->pixels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255};
    frame->pixelWidth = 1;
    frame->pixelHeight = 4;
    ++frame->revision;
    const unsigned resized = textures().of(std::shared_ptr<const engine::Texture>(frame)).texture;
    EXPECT_EQ(read(resized, 1, 4), frame->pixels);
    EXPECT_EQ(textures().size(), 1u);
}

TEST_F(GlTexturesTest, PixelsShortOfTheirSizeAreNotDrawnAndSaidOnce) {
    engine::LogCapture log;
    auto frame = written(Bytes(12, 255), 2, 2);  // 2 x 2 needs 16 bytes
    for (int i = 0; i < 3; ++i) EXPECT_EQ(textures().of(std::shared_ptr<const engine::Texture>(frame)).texture, 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("\"video/frames\" holds 12 bytes of pixels for 2 x 2"));
    // Made whole, with a new revision, it is drawn.
    frame->pixels.resize(16, 255);
    ++frame->revision;
    EXPECT_NE(textures().of(std::shared_ptr<const engine::Texture>(frame)).texture, 0u);
}

TEST_F(GlTexturesTest, FileImagesAreDecodedOnceAndBrokenOnesDrawAsAPlainColour) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gl_textures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A 1 x 1 PNG of colour (10, 200, 30), written by SDL_image; a copy whose image data is damaged
    // though its chunks and their checksums read well, so only decoding finds the fault; a described
    // plain image.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    const std::uint8_t pixel[4] = {10, 200, 30, 255};
    std::memcpy(s->pixels, pixel, 4);
    const std::string png = (dir / "dot.png").string(), cut = (dir / "cut.png").string(), plain = (dir / "plain.json").string();
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    {
        std::ifstream in(png, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t data = bytes.find("IDAT");
        ASSERT_NE(data, std::string::npos);
        const std::uint32_t length = (std::uint32_t(std::uint8_t(bytes[data - 4])) << 24) |
                                     (std::uint32_t(std::uint8_t(bytes[data - 3])) << 16) |
                                     (std::uint32_t(std::uint8_t(bytes[data - 2])) << 8) |
                                     std::uint8_t(bytes[data - 1]);
        for (std::uint32_t i = 0; i < length; ++i) bytes[data + 4 + i] = 0x5a;
        const Uint32 crc = SDL_crc32(0, bytes.data() + data, 4 + length);
        for (int i = 0; i < 4; ++i) bytes[data + 4 + length + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xff);
        std::ofstream(cut, std::ios::binary) << bytes;
    }
    std::ofstream(plain) << R"({"width": 4, "height": 4, "color": [0.5, 0.25, 1, 1]})";

    engine::LogCapture log;
    const auto dot = engine::Sprite::load("images/dot.png", png);
    const unsigned texture = textures().of(dot).texture;
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(read(texture, 1, 1), Bytes(pixel, pixel + 4));
    EXPECT_EQ(textures().of(dot).texture, texture);

    const auto broken = engine::Sprite::load("images/cut.png", cut);
    for (int i = 0; i < 2; ++i) {
        const engine::GlTextures::Look look = textures().of(broken);
        EXPECT_EQ(look.texture, 0u);
        EXPECT_EQ(look.color[0], 1.0f);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("sprite \"images/cut.png\" cannot be drawn"));

    // A mesh's texture that cannot be shown: one line naming the file and the object showing it,
    // whether the file does not decode or could not be loaded at all (its loader's line is apart).
    engine::World world;
    engine::Object& wall = *world.create("Wall", world.create("Hall"));
    struct Case {
        const char* what;
        std::string path, file;
    };
    for (const Case& c :
         {Case{"damaged", "images/cut.png", cut}, Case{"missing", "images/gone.png", (dir / "gone.png").string()}}) {
        SCOPED_TRACE(c.what);
        const auto meshTexture = engine::Texture::load(c.path, c.file);
        engine::LogCapture meshLog;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(textures().of(meshTexture, &wall).texture, 0u);
        EXPECT_EQ(meshLog.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(meshLog.contains("texture \"" + c.path + "\" shown on \"" + wall.path() + "\""));
    }

    const engine::GlTextures::Look described = textures().of(engine::Sprite::load("images/plain.json", plain));
    EXPECT_EQ(described.texture, 0u);
    EXPECT_EQ(described.color[1], 0.25f);
    std::filesystem::remove_all(dir);
}

// A real PNG wider or taller than 8192 pixels is refused when it is loaded, before anything decodes
// it: one line naming the file, and an empty stand-in that draws as a plain colour.
TEST_F(GlTexturesTest, AnImageOfMoreThan8192PixelsOnASideIsAStandIn) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gl_textures_big_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& [w, h] : {std::pair{8193, 1}, std::pair{1, 8193}}) {
        const std::string name = "images/" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        SCOPED_TRACE(name);
        const std::string file = (dir / (std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(s) << SDL_GetError();
        SDL_FillRect(s, nullptr, 0xff0000ffu);
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);

        engine::LogCapture log;
        const auto sprite = engine::Sprite::load(name, file);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(textures().of(sprite).texture, 0u);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.contains("sprite \"" + name + "\" could not be loaded (" + file));
        EXPECT_TRUE(log.contains("8192 at most on a side"));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(GlTexturesTest, TheTextureOfAnAssetThatIsGoneIsGivenBack) {
    auto frame = written(Bytes(4, 255), 1, 1);
    auto other = written(Bytes(4, 0), 1, 1);
    textures().of(std::shared_ptr<const engine::Texture>(frame));
    textures().of(std::shared_ptr<const engine::Texture>(other));
    EXPECT_EQ(textures().size(), 2u);
    frame.reset();
    textures().endFrame();
    EXPECT_EQ(textures().size(), 1u);
    // A new asset is never shown another's pixels, even at the address of one that is gone.
    other.reset();
    auto fresh = written({1, 2, 3, 255}, 1, 1);
    const unsigned texture = textures().of(std::shared_ptr<const engine::Texture>(fresh)).texture;
    EXPECT_EQ(read(texture, 1, 1), (Bytes{1, 2, 3, 255}));
}

}  // namespace
