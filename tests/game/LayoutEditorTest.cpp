// The control layout editor: creation with and without a stored layout, the two movement controls,
// save, exit and reset with the stored keys, and the drag handles driven by pointer events.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/JoystickLook.h"
#include "engine/platform/TouchButtonLook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/Slider.h"
#include "engine/platform/TouchInput.h"
#include "engine/core/Json.h"
#include "game/menus/DragWindow.h"
#include "game/menus/UICustomization.h"

using engine::json;
using engine::Object;

namespace {

// One copy on the editing canvas: child 0 the highlight, child 1 the face that carries the handle,
// child 2 a label; the images have alpha 0.8 in the scene.
json copy(const std::string& name, int index, glm::vec2 at) {
    auto image = [](float a) { return json{{"type", "Image"}, {"color", {1, 1, 1, a}}}; };
    return json{{"name", name},
                {"components", {{{"type", "RectArea"}, {"anchoredPosition", {at.x, at.y}}, {"size", {100, 100}}}}},
                {"children",
                 {{{"name", "Highlight"}, {"active", false}, {"components", {image(1)}}},
                  {{"name", "Face"},
                   {"components",
                    {{{"type", "RectArea"}, {"size", {100, 100}}}, image(0.8f), {{"type", "DragWindow"}, {"index", index}}}}},
                  {{"name", "Label"}, {"components", {image(0.8f)}}}}}};
}

// The live controls, one of each kind (a plain button, the kit's touch button, the kit's joystick),
// the touch zone, and the editing canvas (scale factor 2, whatever the screen) with a copy of each
// control.
json editorScene() {
    const char* live = R"({"name": "Live", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pause", "components": [{"type": "RectArea", "anchoredPosition": [500, 300]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Jump", "components": [{"type": "RectArea", "anchoredPosition": [500, -200]}], "children": [
        {"name": "Look", "components": [{"type": "RectArea"}, {"type": "TouchButtonLook"}]}]},
      {"name": "Stick", "active": false, "components": [{"type": "RectArea", "anchoredPosition": [-500, -200]}], "children": [
        {"name": "Kit", "components": [{"type": "RectArea"}, {"type": "TouchJoystick"}], "children": [
          {"name": "Base", "components": [{"type": "JoystickLook"}]},
          {"name": "Knob", "components": [{"type": "JoystickLook"}]}]}]},
      {"name": "Zone", "components": [{"type": "RectArea"}, {"type": "Image"}]}
    ]})";
    json scene = json::parse(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 0}]},
      {"name": "Editor", "components": [{"type": "UICustomization",
        "uiButtons": [
          {"controllButton": "/Live/Pause", "dragableButton": "/Edit/Copy0", "vectorPosition": {"x": 510, "y": 310, "z": 9}},
          {"controllButton": "/Live/Jump", "dragableButton": "/Edit/Copy1", "vectorPosition": {"x": 520, "y": -190}},
          {"controllButton": "/Live/Stick", "dragableButton": "/Edit/Copy2", "vectorPosition": {"x": -490, "y": -190}}],
        "drageableUICanvas": "/Edit", "playerControllCanvas": "/Live",
        "buttonSize": "/Edit/Size", "transparency": "/Edit/Alpha", "color": [0.2, 0.4, 0.6, 1],
        "joytick": ["/Edit/JoyNo", "/Edit/JoyYes"], "touchZone": ["/Edit/ZoneNo", "/Edit/ZoneYes"],
        "controlJoystick": "/Live/Stick", "controlTouchzone": "/Live/Zone", "drageableJoystick": "/Edit/Copy2"}]},
      {"name": "Edit", "active": false, "components": [{"type": "Canvas", "scaleFactor": 2, "referenceResolution": [0, 0]}],
       "children": [
        {"name": "Size", "components": [{"type": "Slider", "minValue": 0.5, "maxValue": 2, "value": 1,
          "onValueChanged": [{"target": "/Editor", "component": "UICustomization", "method": "ButtonSize", "value": true}]}]},
        {"name": "Alpha", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
          "onValueChanged": [{"target": "/Editor", "component": "UICustomization", "method": "ButtonTranparency", "value": true}]}]},
        {"name": "JoyNo"}, {"name": "JoyYes"}, {"name": "ZoneNo"}, {"name": "ZoneYes"}
      ]}
    ]})");
    scene["objects"].push_back(json::parse(live));
    json& edit = scene["objects"][2]["children"];
    edit.push_back(copy("Copy0", 0, {500, 300}));
    edit.push_back(copy("Copy1", 1, {500, -200}));
    edit.push_back(copy("Copy2", 2, {-500, -200}));
    return scene;
}

class LayoutEditorTest : public ::testing::Test {
protected:
    LayoutEditorTest() { start(); }
    // A new world on the same store: what a restart of the game shows. The screen of 3200 x 1800
    // pixels is 1600 x 900 units of the editing canvas either side of its middle; its banner strip is
    // 90 pixels high.
    void start() {
        world = std::make_unique<engine::World>(engine::WorldOptions{{}, &prefs});
        world->service<engine::AppServices>().screenWidth = kWidth;
        world->service<engine::AppServices>().screenHeight = kHeight;
        world->loadSceneNow(editorScene(), "Gameplay");
    }
    Object* at(const std::string& path) const { return world->activeScene()->findPath(path); }
    engine::RectArea& rect(const std::string& path) const { return *at(path)->get<engine::RectArea>(); }
    UICustomization& editor() const { return *at("/Editor")->get<UICustomization>(); }
    float alphaOf(const std::string& path) const { return at(path)->get<engine::Image>()->color.a; }
    // The tint alpha each live control shows, by its kind.
    float liveAlpha(int i) const {
        switch (i) {
        case 0: return alphaOf("/Live/Pause");
        case 1: return at("/Live/Jump/Look")->get<engine::TouchButtonLook>()->color.a;
        default: {
            const float base = at("/Live/Stick/Kit/Base")->get<engine::JoystickLook>()->color.a;
            EXPECT_EQ(base, at("/Live/Stick/Kit/Knob")->get<engine::JoystickLook>()->color.a);
            return base;
        }
        }
    }
    // A press on copy i's face, a move by `pixels` and a release, in one frame.
    void drag(int i, glm::vec2 pixels) {
        const glm::vec2 from = rect("/Edit/Copy" + std::to_string(i) + "/Face").screenCenter();
        world->service<engine::TouchInput>().pointerDown(0, from);
        if (pixels != glm::vec2(0.0f)) world->service<engine::TouchInput>().pointerMove(0, from + pixels);
        world->service<engine::TouchInput>().pointerUp(0, from + pixels);
        world->step(1.0 / 60.0);
    }
    float pref(const std::string& key) const { return prefs.readFloat(key, -99.0f); }
    // Copy i's whole rectangle lies on the screen and above the banner's strip.
    void expectClear(int i) const {
        const engine::RectArea& copy = rect("/Edit/Copy" + std::to_string(i));
        const glm::vec2 low = copy.screenCenter() - copy.screenSize() * 0.5f;
        const glm::vec2 high = copy.screenCenter() + copy.screenSize() * 0.5f;
        EXPECT_GE(low.x, -1e-3f);
        EXPECT_GE(low.y, kBanner - 1e-3f);
        EXPECT_LE(high.x, kWidth + 1e-3f);
        EXPECT_LE(high.y, kHeight + 1e-3f);
    }

    static constexpr int kWidth = 3200, kHeight = 1800;
    static constexpr float kBanner = 90.0f;
    engine::Prefs prefs;
    std::unique_ptr<engine::World> world;
};

TEST_F(LayoutEditorTest, AFirstCreationKeepsTheSceneLayoutAndChoosesTheTouchZone) {
    EXPECT_EQ(rect("/Live/Pause").anchoredPosition, glm::vec2(500, 300));
    EXPECT_FLOAT_EQ(liveAlpha(0), 1.0f);
    EXPECT_EQ(prefs.readInt("MovementControls", -1), 0);
    EXPECT_FALSE(prefs.contains("IsPositionChanged"));
    EXPECT_TRUE(at("/Live/Zone")->ownActive());
    EXPECT_FALSE(at("/Live/Stick")->ownActive());
    EXPECT_FALSE(at("/Edit/Copy2")->ownActive());
    EXPECT_TRUE(at("/Edit/ZoneYes")->ownActive());
    EXPECT_FALSE(at("/Edit/ZoneNo")->ownActive());
    EXPECT_TRUE(at("/Edit/JoyNo")->ownActive());
    EXPECT_FALSE(at("/Edit/JoyYes")->ownActive());
    EXPECT_EQ(UICustomization::Instance.get(), &editor());
}

TEST_F(LayoutEditorTest, TheStoredFlagsDecideWhatCreationLoadsAndWhichControlMoves) {
    struct Case {
        std::optional<int> changed, movement;
        bool loads;
        bool joystick;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false}, {2, 0, false, false}, {-1, 1, false, true},
        {1, 5, true, true},                         {1, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.changed.value_or(-99)) + " " + std::to_string(c.movement.value_or(-99)));
        prefs.eraseAll();
        if (c.changed) prefs.writeInt("IsPositionChanged", *c.changed);
        if (c.movement) prefs.writeInt("MovementControls", *c.movement);
        for (int i = 0; i < 3; ++i) {
            prefs.writeFloat(UICustomization::key(i, "positionX"), 7.0f + i);
            prefs.writeFloat(UICustomization::key(i, "positionY"), 8.0f);
            for (const char* s : {"scaleX", "scaleY", "scaleZ"}) prefs.writeFloat(UICustomization::key(i, s), 1.5f);
            prefs.writeFloat(UICustomization::key(i, "Transparency"), 0.25f + 0.25f * i);
        }
        start();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const engine::RectArea& live = *editor().uiButtons[i].controllButton;
            const engine::RectArea& copy = *editor().uiButtons[i].dragableButton;
            if (c.loads) {
                EXPECT_EQ(live.anchoredPosition, glm::vec2(7.0f + i, 8.0f));
                EXPECT_EQ(copy.anchoredPosition, glm::vec2(7.0f + i, 8.0f));
                EXPECT_EQ(live.localScale(), glm::vec3(1.5f));
                EXPECT_EQ(copy.localScale(), glm::vec3(1.5f));
                EXPECT_FLOAT_EQ(liveAlpha(i), 0.25f + 0.25f * i);
                // The copies start from the stored transparency too, the highlight excepted.
                EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy" + std::to_string(i) + "/Face"), 0.25f + 0.25f * i);
                EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy" + std::to_string(i) + "/Label"), 0.25f + 0.25f * i);
                EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy" + std::to_string(i) + "/Highlight"), 1.0f);
            } else {
                EXPECT_NE(live.anchoredPosition, glm::vec2(7.0f + i, 8.0f));
                EXPECT_FLOAT_EQ(liveAlpha(i), 1.0f);
            }
        }
        if (c.loads) {
            EXPECT_FLOAT_EQ(editor().color.a, 0.75f);  // the last control's
        }
        EXPECT_EQ(prefs.readInt("MovementControls", -1), c.joystick ? 1 : 0);
        EXPECT_EQ(at("/Live/Stick")->ownActive(), c.joystick);
        EXPECT_EQ(at("/Live/Zone")->ownActive(), !c.joystick);
        EXPECT_EQ(at("/Edit/Copy2")->ownActive(), c.joystick);
        EXPECT_EQ(at("/Edit/JoyYes")->ownActive(), c.joystick);
        EXPECT_EQ(at("/Edit/ZoneYes")->ownActive(), !c.joystick);
    }
}

TEST_F(LayoutEditorTest, ASavedFlagWithMissingKeysLoadsZeros) {
    prefs.writeInt("IsPositionChanged", 1);
    start();
    EXPECT_EQ(rect("/Live/Jump").anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(rect("/Live/Jump").localScale(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(liveAlpha(1), 0.0f);
}

TEST_F(LayoutEditorTest, SaveAfterAMoveAndAFadeStoresEveryControlAndAppliesItLive) {
    editor().Joystick();
    editor().CustomizeControll();
    EXPECT_EQ(world->time().scale, 0.0);
    EXPECT_TRUE(at("/Edit")->ownActive());
    EXPECT_FALSE(at("/Live")->ownActive());

    drag(1, {10, -20});  // on a canvas of scale factor 2: 5 and -10 units
    EXPECT_EQ(editor().index, 1);
    EXPECT_EQ(rect("/Edit/Copy1").anchoredPosition, glm::vec2(505, -210));
    editor().ButtonTranparency(0.5f);
    EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy1/Face"), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy1/Label"), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy1/Highlight"), 1.0f);  // the highlight takes no tint

    editor().SaveData();
    EXPECT_EQ(prefs.readInt("IsPositionChanged"), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const char* s : {"positionX", "positionY", "scaleX", "scaleY", "scaleZ", "Transparency"})
            EXPECT_TRUE(prefs.contains(UICustomization::key(i, s))) << s;
        EXPECT_FLOAT_EQ(pref(UICustomization::key(i, "Transparency")), i == 1 ? 0.5f : 0.8f);
        EXPECT_FLOAT_EQ(liveAlpha(i), i == 1 ? 0.5f : 0.8f);
    }
    EXPECT_FLOAT_EQ(pref("1positionX"), 505.0f);
    EXPECT_FLOAT_EQ(pref("1positionY"), -210.0f);
    EXPECT_EQ(rect("/Live/Jump").anchoredPosition, glm::vec2(505, -210));
    EXPECT_EQ(prefs.size(), 3u * 6u + 2u);  // the six keys of each control, the flag and the mode
    EXPECT_EQ(world->time().scale, 1.0);
    EXPECT_FALSE(at("/Edit")->ownActive());
    EXPECT_TRUE(at("/Live")->ownActive());

    // After a restart the live controls and the copies show the stored look, so a save that leaves
    // the slider alone keeps every control's transparency, and pressing a handle shows it on the slider.
    start();
    EXPECT_EQ(rect("/Live/Jump").anchoredPosition, glm::vec2(505, -210));
    EXPECT_FLOAT_EQ(liveAlpha(1), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy1/Face"), 0.5f);
    editor().CustomizeControll();
    drag(1, {0, 0});
    EXPECT_FLOAT_EQ(at("/Edit/Alpha")->get<engine::Slider>()->value, 0.5f);
    editor().SaveData();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(pref(UICustomization::key(i, "Transparency")), i == 1 ? 0.5f : 0.8f) << i;
    start();
    EXPECT_FLOAT_EQ(liveAlpha(1), 0.5f);
}

TEST_F(LayoutEditorTest, ExitPutsTheCopiesBackWhereTheLiveControlsAreAndKeepsTheirNewSize) {
    editor().CustomizeControll();
    drag(0, {40, 40});
    editor().ButtonSize(1.5f);
    editor().ButtonTranparency(0.3f);
    editor().Exit();
    EXPECT_EQ(rect("/Edit/Copy0").anchoredPosition, glm::vec2(500, 300));
    EXPECT_EQ(rect("/Edit/Copy0").localScale(), glm::vec3(1.5f));
    EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy0/Face"), 0.3f);
    EXPECT_EQ(rect("/Live/Pause").localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(prefs.contains("IsPositionChanged"));
    EXPECT_EQ(world->time().scale, 1.0);
    // A later save applies them.
    editor().SaveData();
    EXPECT_EQ(rect("/Live/Pause").localScale(), glm::vec3(1.5f));
    EXPECT_FLOAT_EQ(liveAlpha(0), 0.3f);
}

TEST_F(LayoutEditorTest, ResetPutsEverythingAtItsDefaultsAndStoresThemWithoutTheFlag) {
    editor().CustomizeControll();
    drag(2, {100, 100});
    editor().ButtonSize(2.0f);
    editor().ButtonTranparency(0.2f);
    editor().ResetData();
    const glm::vec2 homes[] = {{510, 310}, {520, -190}, {-490, -190}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(editor().uiButtons[i].controllButton->anchoredPosition, homes[i]);
        EXPECT_EQ(editor().uiButtons[i].dragableButton->anchoredPosition, homes[i]);
        EXPECT_EQ(editor().uiButtons[i].dragableButton->localScale(), glm::vec3(1.0f));
        EXPECT_FLOAT_EQ(alphaOf("/Edit/Copy" + std::to_string(i) + "/Label"), 1.0f);
        EXPECT_FLOAT_EQ(liveAlpha(i), 1.0f);
        EXPECT_FLOAT_EQ(pref(UICustomization::key(i, "positionX")), homes[i].x);
        EXPECT_FLOAT_EQ(pref(UICustomization::key(i, "scaleZ")), 1.0f);
        EXPECT_FLOAT_EQ(pref(UICustomization::key(i, "Transparency")), 1.0f);
    }
    EXPECT_FALSE(prefs.contains("IsPositionChanged"));
    EXPECT_TRUE(at("/Edit")->ownActive());  // the editor stays open
    EXPECT_EQ(world->time().scale, 0.0);
}

TEST_F(LayoutEditorTest, AHandleLockedAt190NeverTakesItsCopyLower) {
    for (bool lock : {false, true}) {
        SCOPED_TRACE(lock);
        start();
        editor().CustomizeControll();
        at("/Edit/Copy0/Face")->get<DragWindow>()->isLockAcnhorPosition = lock;
        drag(0, {20, -300});  // 10 and -150 units: y would be 150
        EXPECT_EQ(rect("/Edit/Copy0").anchoredPosition, glm::vec2(510, lock ? 190 : 150));
        EXPECT_FALSE(at("/Edit/Copy0/Highlight")->ownActive());  // shown only during the drag
    }
}

// A copy under the banner's strip or off the screen would put its live control where no one can
// press it; the pause button is the only way back into the editor. So every copy's whole rectangle
// stays on the screen and above the strip: while it is dragged (by the least move), when it grows,
// and when a stored layout is applied (pulled back in, keeping its size).
TEST_F(LayoutEditorTest, EveryCopyStaysWhollyOnTheScreenAndAboveTheBanner) {
    // The 100-unit copies are 200 pixels on the screen: their middle stays 100 pixels from each
    // edge and 190 from the bottom, 3200 and 1800 pixels being 800 and 450 units from the middle.
    struct DragCase {
        const char* name;
        int copy;
        glm::vec2 pixels;
        glm::vec2 at;
    };
    const DragCase drags[] = {
        {"down under the banner", 1, {0, -2000}, {500, -355}},
        {"off the right", 0, {2000, 0}, {750, 300}},
        {"off the top", 0, {0, 2000}, {500, 400}},
        {"off the bottom-left corner", 2, {-2000, -2000}, {-750, -355}},
        {"a step that stays inside", 1, {100, 60}, {550, -170}},
    };
    for (const DragCase& c : drags) {
        SCOPED_TRACE(c.name);
        start();
        editor().Joystick();
        editor().CustomizeControll();
        drag(c.copy, c.pixels);
        const glm::vec2 at = rect("/Edit/Copy" + std::to_string(c.copy)).anchoredPosition;
        EXPECT_NEAR(at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(at.y, c.at.y, 1e-3f);
        expectClear(c.copy);
    }

    // Grown in the top-right corner, the copy moves in by its growth.
    start();
    editor().CustomizeControll();
    drag(0, {2000, 2000});
    at("/Edit/Size")->get<engine::Slider>()->setValue(2.0f);
    EXPECT_EQ(rect("/Edit/Copy0").localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(rect("/Edit/Copy0").anchoredPosition.x, 700.0f, 1e-3f);
    EXPECT_NEAR(rect("/Edit/Copy0").anchoredPosition.y, 350.0f, 1e-3f);
    expectClear(0);

    // A layout stored off the screen and under the banner comes back in, with its size.
    prefs.eraseAll();
    prefs.writeInt("IsPositionChanged", 1);
    const glm::vec2 stored[] = {{5000, 5000}, {0, -5000}, {-5000, 0}};
    for (int i = 0; i < 3; ++i) {
        prefs.writeFloat(UICustomization::key(i, "positionX"), stored[i].x);
        prefs.writeFloat(UICustomization::key(i, "positionY"), stored[i].y);
        for (const char* s : {"scaleX", "scaleY", "scaleZ"}) prefs.writeFloat(UICustomization::key(i, s), 1.5f);
        prefs.writeFloat(UICustomization::key(i, "Transparency"), 1.0f);
    }
    start();
    // 150 units are 300 pixels: the middle stays 150 pixels from each edge, 240 from the bottom.
    const glm::vec2 pulled[] = {{725, 375}, {0, -330}, {-725, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const UIButtons& b = editor().uiButtons[i];
        EXPECT_NEAR(b.dragableButton->anchoredPosition.x, pulled[i].x, 1e-3f);
        EXPECT_NEAR(b.dragableButton->anchoredPosition.y, pulled[i].y, 1e-3f);
        EXPECT_EQ(b.controllButton->anchoredPosition, b.dragableButton->anchoredPosition);
        EXPECT_EQ(b.dragableButton->localScale(), glm::vec3(1.5f));
        EXPECT_EQ(b.controllButton->localScale(), glm::vec3(1.5f));
        expectClear(i);
    }
}

TEST_F(LayoutEditorTest, PressingAHandleBringsItsCopyToTheFrontAndSetsBothSliders) {
    editor().CustomizeControll();
    editor().index = 1;
    editor().ButtonSize(1.25f);
    editor().ButtonTranparency(0.4f);
    drag(1, {0, 0});
    auto& edit = at("/Edit")->children();
    EXPECT_EQ(edit.back(), at("/Edit/Copy1"));
    EXPECT_FLOAT_EQ(at("/Edit/Size")->get<engine::Slider>()->value, 1.25f);
    EXPECT_FLOAT_EQ(at("/Edit/Alpha")->get<engine::Slider>()->value, 0.4f);
    // The sliders' handlers ran on the selected copy and changed nothing it did not already hold.
    EXPECT_EQ(rect("/Edit/Copy1").localScale(), glm::vec3(1.25f));
    EXPECT_EQ(editor().index, 1);
}

TEST_F(LayoutEditorTest, AHandleWithoutACanvasDoesNotMoveItsCopy) {
    editor().CustomizeControll();
    auto* handle = at("/Edit/Copy0/Face")->get<DragWindow>();
    handle->canvas = nullptr;
    drag(0, {50, 50});
    EXPECT_EQ(rect("/Edit/Copy0").anchoredPosition, glm::vec2(500, 300));
    // A scale factor of 0 counts as no canvas rather than moving the copy to infinity.
    handle->canvas = at("/Edit")->get<engine::Canvas>();
    at("/Edit")->get<engine::Canvas>()->scaleFactor = 0.0f;
    handle->onDragStep(engine::PointerEvent{0, {}, {}, {50, 50}});
    EXPECT_EQ(rect("/Edit/Copy0").anchoredPosition, glm::vec2(500, 300));
}

}  // namespace
