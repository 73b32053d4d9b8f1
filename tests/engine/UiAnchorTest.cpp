// UI elements anchored at their parent's edges and corners or stretched over it, read from scene data,
// on a landscape, a tall and a wide phone screen: where they sit, how large they are, and that a
// pointer finds them where they are drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectArea.h"

using engine::json;
using engine::Object;
using engine::World;

namespace {

// A canvas laid out for 1920 x 1080: a full-screen backdrop, a strip along the top, an element in each
// corner, one at the right edge's middle, one left at the default (the middle), and a stretched panel
// whose child sits at the panel's bottom-right corner.
const char* kAnchored = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 8}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
    {"name": "Backdrop", "components": [{"type": "RectArea", "stretch": "Both", "size": [0, 0]}, {"type": "Button"}]},
    {"name": "Strip", "components": [{"type": "RectArea", "stretch": "Width", "anchor": "Top",
                                      "anchoredPosition": [0, -50], "size": [-40, 100]}]},
    {"name": "Stick", "components": [{"type": "RectArea", "anchor": "BottomLeft", "anchoredPosition": [200, 150],
                                      "size": [300, 300]}, {"type": "Button"}]},
    {"name": "Sprint", "components": [{"type": "RectArea", "anchor": "BottomRight", "anchoredPosition": [-160, 240],
                                       "size": [200, 200]}, {"type": "Button"}]},
    {"name": "Pause", "components": [{"type": "RectArea", "anchor": "TopRight", "anchoredPosition": [-100, -100],
                                      "size": [120, 120]}, {"type": "Button"}]},
    {"name": "Back", "components": [{"type": "RectArea", "anchor": "TopLeft", "anchoredPosition": [100, -100],
                                     "size": [120, 120]}]},
    {"name": "Side", "components": [{"type": "RectArea", "anchor": "Right", "anchoredPosition": [-50, 0],
                                     "size": [100, 100]}]},
    {"name": "Title", "components": [{"type": "RectArea", "anchoredPosition": [0, 300], "size": [800, 100]}]},
    {"name": "Panel", "components": [{"type": "RectArea", "stretch": "Both", "size": [-200, -200]}], "children": [
      {"name": "Corner", "components": [{"type": "RectArea", "anchor": "BottomRight", "anchoredPosition": [-50, 50],
                                         "size": [100, 100]}]}
    ]}
  ]}
]})";

struct Placed {
    glm::vec2 centre, size;  // screen pixels, from the bottom-left corner
};

TEST(UiAnchorTest, ElementsSitAtTheirAnchorsAndStretchOverTheScreenOfAnyShape) {
    struct Screen {
        int width, height;
        float scale;  // the canvas's pixels per unit: by the smaller side's ratio
    };
    for (const Screen s : {Screen{1280, 720, 2.0f / 3.0f}, Screen{720, 1280, 0.375f}, Screen{2400, 1080, 1.0f}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        World world;
        world.service<engine::AppServices>().screenWidth = s.width;
        world.service<engine::AppServices>().screenHeight = s.height;
        world.loadSceneNow(json::parse(kAnchored), "Test");
        const glm::vec2 screen(s.width, s.height);
        const float k = s.scale;
        const std::vector<std::pair<std::string, Placed>> want = {
            {"Backdrop", {screen * 0.5f, screen}},
            {"Strip", {{screen.x * 0.5f, screen.y - 50 * k}, {screen.x - 40 * k, 100 * k}}},
            {"Stick", {glm::vec2(200, 150) * k, glm::vec2(300) * k}},
            {"Sprint", {{screen.x - 160 * k, 240 * k}, glm::vec2(200) * k}},
            {"Pause", {screen - glm::vec2(100) * k, glm::vec2(120) * k}},
            {"Back", {{100 * k, screen.y - 100 * k}, glm::vec2(120) * k}},
            {"Side", {{screen.x - 50 * k, screen.y * 0.5f}, glm::vec2(100) * k}},
            {"Title", {screen * 0.5f + glm::vec2(0, 300) * k, glm::vec2(800, 100) * k}},
            {"Panel/Corner", {{screen.x - 100 * k - 50 * k, 100 * k + 50 * k}, glm::vec2(100) * k}},
        };
        for (const auto& [path, placed] : want) {
            SCOPED_TRACE(path);
            const auto* rect = world.activeScene()->findPath("/Canvas/" + path)->get<engine::RectArea>();
            const glm::vec2 centre = rect->screenCenter(), size = rect->screenSize();
            EXPECT_NEAR(centre.x, placed.centre.x, 1e-3f);
            EXPECT_NEAR(centre.y, placed.centre.y, 1e-3f);
            EXPECT_NEAR(size.x, placed.size.x, 1e-3f);
            EXPECT_NEAR(size.y, placed.size.y, 1e-3f);
        }
        // The backdrop covers every corner pixel; a press there reaches it, a press on a control the
        // control, wherever the screen's shape put it.
        const auto* backdrop = world.activeScene()->findPath("/Canvas/Backdrop")->get<engine::RectArea>();
        for (glm::vec2 corner :
             {glm::vec2(0.5f), screen - 0.5f, glm::vec2(0.5f, screen.y - 0.5f), glm::vec2(screen.x - 0.5f, 0.5f)})
            EXPECT_TRUE(backdrop->containsScreenPoint(corner));
        for (const char* control : {"Stick", "Sprint", "Pause"}) {
            SCOPED_TRACE(control);
            Object* o = world.activeScene()->findPath(std::string("/Canvas/") + control);
            int clicks = 0;
            o->get<engine::Button>()->onClick.addListener([&](const json&) { ++clicks; });
            const glm::vec2 at = o->get<engine::RectArea>()->screenCenter();
            auto& input = world.service<engine::TouchInput>();
            input.pointerDown(engine::TouchInput::kMouse, at);
            input.pointerUp(engine::TouchInput::kMouse, at);
            world.step(1.0 / 60.0);
            EXPECT_EQ(clicks, 1);
        }
    }
}

TEST(UiAnchorTest, AnUnknownAnchorOrStretchInSceneDataIsRefusedByName) {
    for (const char* field : {R"("anchor": "Corner")", R"("stretch": "Sideways")"}) {
        SCOPED_TRACE(field);
        World world;
        const std::string scene = std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Bad", "components": [{"type": "RectArea", )") +
                                  field + "}]}]}]}";
        try {
            world.loadSceneNow(json::parse(scene), "Test");
            FAIL() << "the scene loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(field[1] == 'a' ? "anchor" : "stretch"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
