// The pictures the game's screens show: every element that stands for a picture (the tutorial's hands,
// each level button's thumbnail and lock, the timed chest's two looks, the menu's icons) names an image
// file that is there and shows a picture, not one flat colour. The check decodes the files as the
// window does, so it lives with the window's library.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/gl/PngDecode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/level/GameManager.h"
#include "game/level/SceneLookup.h"
#include "game/menus/ChestByTime.h"
#include "game/menus/MenuManager.h"

using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

// What is wrong with `element` as a picture, or "" when it shows one: it must carry an image naming a
// file that loads, decodes, and holds more than one colour.
std::string pictureFault(const Object* element) {
    if (!element) return "the element is absent";
    const auto* image = element->get<engine::Image>();
    if (!image) return element->path() + " carries no image";
    if (!image->sprite) return element->path() + " names no picture";
    const engine::Sprite& sprite = *image->sprite;
    const std::string named = element->path() + " names " + sprite.path;
    if (sprite.width() == 0 || sprite.height() == 0) return named + ", which is missing or not an image";
    if (sprite.image.described) return named + ", a described plain colour";
    engine::DecodedImage pixels;
    try {
        pixels = engine::decodePng(sprite.image);
    } catch (const std::runtime_error& e) {
        return named + ", which does not decode: " + e.what();
    }
    bool visible = false, varied = false;
    for (std::size_t i = 0; i + 4 <= pixels.rgba.size(); i += 4) {
        visible = visible || pixels.rgba[i + 3] != 0;
        varied = varied || std::memcmp(&pixels.rgba[i], pixels.rgba.data(), 4) != 0;
    }
    if (!visible) return named + ", which is see-through";
    if (!varied) return named + ", one flat colour";
    return "";
}

}  // namespace

// A small scene of images: each way an element can fail to show a picture is named, and a real
// picture passes.
TEST(PicturesTest, AnElementWithoutARealPictureIsNamedWithWhatIsWrong) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pictures_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "images");
    auto writePng = [&](const char* name, std::function<std::uint32_t(int, int)> pixel) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const std::uint32_t rgba = pixel(x, y);
                const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(rgba >> 24),
                                               static_cast<std::uint8_t>(rgba >> 16),
                                               static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
                std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, bytes, 4);
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir / "images" / name).string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    };
    writePng("flat.png", [](int, int) { return 0x808080ffu; });
    writePng("clear.png", [](int x, int) { return x < 4 ? 0xff000000u : 0x0000ff00u; });
    writePng("mark.png", [](int x, int y) { return (x + y) % 2 ? 0xffffffffu : 0x00000000u; });
    {
        engine::LogCapture log;
        World world(engine::WorldOptions{.dataDir = dir.string()});
        auto element = [](const char* name, nlohmann::json image) {
            return nlohmann::json{{"name", name}, {"components", {image}}};
        };
        const nlohmann::json doc = {
            {"objects",
             {nlohmann::json{{"name", "Bare"}}, element("Plain", {{"type", "Image"}, {"color", {1, 1, 1, 1}}}),
              element("Missing", {{"type", "Image"}, {"sprite", "images/none.png"}}),
              element("Flat", {{"type", "Image"}, {"sprite", "images/flat.png"}}),
              element("Clear", {{"type", "Image"}, {"sprite", "images/clear.png"}}),
              element("Mark", {{"type", "Image"}, {"sprite", "images/mark.png"}})}}};
        engine::Scene* scene = world.loadSceneNow(doc, "Pictures");
        ASSERT_NE(scene, nullptr);
        struct Case {
            const char* path;
            std::string fault;
        };
        for (const Case& c :
             {Case{"/Bare", "Pictures:/Bare carries no image"}, Case{"/Plain", "Pictures:/Plain names no picture"},
              Case{"/Missing", "Pictures:/Missing names images/none.png, which is missing or not an image"},
              Case{"/Flat", "Pictures:/Flat names images/flat.png, one flat colour"},
              Case{"/Clear", "Pictures:/Clear names images/clear.png, which is see-through"}, Case{"/Mark", ""}})
            EXPECT_EQ(pictureFault(scene->findPath(c.path)), c.fault) << c.path;
    }
    std::filesystem::remove_all(dir);
}

// The game's own screens: each element that stands for a picture shows one.
TEST(PicturesTest, EveryPictureOfTheScreensIsARealPicture) {
    World world(engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR});
    world.loadBuildList();
    std::vector<std::pair<std::string, const Object*>> elements;

    ASSERT_TRUE(world.loadScene("MainMenu"));
    world.step(kDt);
    auto* menu = world.findFirst<MenuManager>();
    ASSERT_NE(menu, nullptr);
    // A level button's picture is its first child's first child, the lock the picture's first child:
    // the places the menu unlocks them by.
    for (int i = 0; i < menu->Levels.length(); ++i) {
        const Object& picture = level::firstChild(level::firstChild(*menu->Levels[i]));
        elements.emplace_back("level " + std::to_string(i) + "'s thumbnail", &picture);
        elements.emplace_back("level " + std::to_string(i) + "'s lock", &level::firstChild(picture));
    }
    auto* chest = world.findFirst<ChestByTime>();
    ASSERT_NE(chest, nullptr);
    elements.emplace_back("the shut chest", chest->lockedObject.get());
    elements.emplace_back("the open chest", chest->unlockedObject.get());
    engine::Scene* menuScene = world.findScene("MainMenu");
    ASSERT_NE(menuScene, nullptr);
    for (const char* icon : {"/MainCanvas/PrankCallPopup/CallerPicture", "/MainCanvas/SettingPanel/MusicSlider/Icon",
                             "/MainCanvas/SettingPanel/SoundSlider/Icon"})
        elements.emplace_back(std::string("the icon ") + icon, menuScene->findPath(icon));
    std::vector<std::string> faults;
    for (const auto& [what, element] : elements)
        if (std::string fault = pictureFault(element); !fault.empty()) faults.push_back(what + ": " + fault);

    elements.clear();
    world.prefs().writeInt("StoryCutscene", 1);
    ASSERT_TRUE(world.loadScene("Gameplay"));
    world.step(kDt);
    auto* gm = world.findFirst<GameManager>();
    ASSERT_NE(gm, nullptr);
    elements.emplace_back("the tutorial's move hand", gm->tutorialMoveAroundHand.get());
    elements.emplace_back("the tutorial's sprint hand", gm->handTutorialSprint.get());
    elements.emplace_back("the tutorial's jump hand", gm->handTutorialjump.get());
    for (const auto& [what, element] : elements)
        if (std::string fault = pictureFault(element); !fault.empty()) faults.push_back(what + ": " + fault);

    std::string listed;
    for (const std::string& f : faults) listed += f + "\n";
    EXPECT_TRUE(faults.empty()) << listed;
}
