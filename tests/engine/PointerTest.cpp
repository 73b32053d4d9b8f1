// UI pointer events: the hit test (topmost interactable element, sibling order then canvas order),
// the drag threshold, clicks from the pointer, placement on the screen, and the touch-input kit's
// joystick and touch button driven by a finger; sliders set by the pointer, buttons held down, and
// scroll views moving and clipping their content.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchButtonLook.h"
#include "engine/platform/TouchJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/platform/TouchInput.h"

using engine::json;
using engine::Object;
using engine::World;

namespace {

std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes what it hears as "tag:event" (with the movement of a drag step) and can refuse the pointer.
class PointerProbe : public engine::Component, public engine::PointerReceiver {
public:
    std::string tag = "p";
    bool interactable = true;
    void onPointerPressed(const engine::PointerEvent&) override { heard().push_back(tag + ":pressed"); }
    void onPointerReleased(const engine::PointerEvent&) override { heard().push_back(tag + ":released"); }
    void onPointerClicked(const engine::PointerEvent&) override { heard().push_back(tag + ":clicked"); }
    void onDragBegin(const engine::PointerEvent&) override { heard().push_back(tag + ":begin"); }
    void onDragStep(const engine::PointerEvent& e) override {
        heard().push_back(tag + ":step " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
    }
    void onDragEnd(const engine::PointerEvent&) override { heard().push_back(tag + ":end"); }
    bool takesPointer() const override { return interactable; }
};

}  // namespace

ENGINE_COMPONENT(PointerProbe, "PointerProbe") {
    d.field("tag", &PointerProbe::tag);
    d.field("interactable", &PointerProbe::interactable);
}

namespace {

// Two canvases over the middle of a 1280 x 720 screen: A and B overlap on the first, C on the second.
const char* kScreens = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 8}]},
  {"name": "First", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "RectArea", "size": [200, 200]}, {"type": "PointerProbe", "tag": "A"}]},
    {"name": "B", "components": [{"type": "RectArea", "anchoredPosition": [50, 0], "size": [200, 200]},
                                 {"type": "PointerProbe", "tag": "B"}]}
  ]},
  {"name": "Second", "components": [{"type": "Canvas"}], "children": [
    {"name": "C", "components": [{"type": "RectArea", "anchoredPosition": [100, 0], "size": [100, 100]},
                                 {"type": "PointerProbe", "tag": "C"}]}
  ]}
]})";

class PointerTest : public ::testing::Test {
public:
    PointerTest() {
        heard().clear();
        world.loadSceneNow(json::parse(kScreens), "Test");
    }
    Object* at(const std::string& path) { return world.activeScene()->findPath(path); }
    // One press, moves and release of the mouse, delivered in one frame.
    void gesture(glm::vec2 from, const std::vector<glm::vec2>& moves) {
        auto& input = world.service<engine::TouchInput>();
        input.pointerDown(engine::TouchInput::kMouse, from);
        for (glm::vec2 m : moves) input.pointerMove(engine::TouchInput::kMouse, m);
        input.pointerUp(engine::TouchInput::kMouse, moves.empty() ? from : moves.back());
        world.step(1.0 / 60.0);
    }
    // A new element in a group at (10, 20) scaled by 2, on the first canvas at scale factor 2.
    engine::RectArea& nestedLeaf() {
        Object* canvas = at("/First");
        canvas->get<engine::Canvas>()->scaleFactor = 2.0f;
        Object* group = world.create("Group", canvas);
        group->add<engine::RectArea>()->anchoredPosition = {10, 20};
        group->localScale = glm::vec3(2.0f);
        return *world.create("Leaf", group)->add<engine::RectArea>();
    }
    World world;
};

TEST_F(PointerTest, ThePressGoesToTheTopmostInteractableElement) {
    struct Case {
        const char* what;
        std::function<void(PointerTest&)> change;
        glm::vec2 point;
        std::string pressed;  // empty: nobody
    };
    const glm::vec2 overlapAll{640 + 70, 360};  // inside A, B and C
    const std::vector<Case> cases = {
        {"a later canvas is above an earlier one", [](PointerTest&) {}, overlapAll, "C"},
        {"a later sibling is above an earlier one", [](PointerTest&) {}, {640 + 20, 360}, "B"},
        {"a hidden canvas is passed over", [](PointerTest& t) { t.at("/Second")->setOwnActive(false); }, overlapAll, "B"},
        {"an element that is not interactable is passed over",
         [](PointerTest& t) {
             t.at("/Second/C")->get<PointerProbe>()->interactable = false;
             t.at("/First/B")->get<PointerProbe>()->setEnabled(false);
         },
         overlapAll, "A"},
        {"moving A to the end of its siblings brings it above B",
         [](PointerTest& t) { t.at("/First/A")->get<engine::RectArea>()->setLastSibling(); }, {640 + 20, 360}, "A"},
        {"outside every element", [](PointerTest&) {}, {10, 10}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.loadSceneNow(json::parse(kScreens), "Test");
        c.change(*this);
        heard().clear();
        gesture(c.point, {});
        if (c.pressed.empty())
            EXPECT_TRUE(heard().empty());
        else
            EXPECT_EQ(heard(), (std::vector<std::string>{c.pressed + ":pressed", c.pressed + ":released",
                                                         c.pressed + ":clicked"}));
    }
}

// A popup over a button: canvases in their sort order, then the hierarchy, decide what is on top for
// the pointer, and the renderer draws in the same walk.
const char* kPopupOverButton = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"name": "Backdrop", "components": [{"type": "RectArea", "size": [1280, 720]}, {"type": "Image"}], "children": [
      {"name": "Ok", "components": [{"type": "RectArea", "anchoredPosition": [300, 0], "size": [100, 100]},
                                    {"type": "PointerProbe", "tag": "ok"}], "children": [
        {"name": "Icon", "components": [{"type": "RectArea", "size": [50, 50]}, {"type": "Image"}]}
      ]}
    ]}
  ]},
  {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "Under", "components": [{"type": "RectArea", "size": [200, 200]}, {"type": "PointerProbe", "tag": "under"}]},
    {"name": "Picture", "components": [{"type": "RectArea", "anchoredPosition": [300, 0], "size": [200, 200]},
                                       {"type": "RawImage"}]}
  ]}
]})";

TEST_F(PointerTest, AShownPictureOnTopKeepsThePressFromWhatLiesBeneathUnlessItLetsThePointerThrough) {
    struct Case {
        const char* what;
        std::function<void(PointerTest&)> change;
        glm::vec2 point;
        std::string pressed;  // empty: nobody
    };
    auto rect = [](PointerTest& t, const char* path) { return t.at(path)->get<engine::RectArea>(); };
    const glm::vec2 middle{640, 360};
    const glm::vec2 ok{640 + 300, 360};
    const std::vector<Case> cases = {
        {"a canvas of a higher sort order is above a later one: its backdrop takes the press", [](PointerTest&) {},
         middle, ""},
        {"a button's picture hands the press to the button", [](PointerTest&) {}, ok, "ok"},
        {"a hidden popup blocks nothing", [](PointerTest& t) { t.at("/Popup")->setOwnActive(false); }, middle, "under"},
        {"a backdrop that lets the pointer through",
         [&](PointerTest& t) { rect(t, "/Popup/Backdrop")->letsPointerThrough = true; }, middle, "under"},
        {"a disabled image takes no hits",
         [](PointerTest& t) { t.at("/Popup/Backdrop")->get<engine::Image>()->setEnabled(false); }, middle, "under"},
        {"at equal sort orders the later canvas is above",
         [](PointerTest& t) { t.at("/Popup")->get<engine::Canvas>()->sortOrder = 0; }, middle, "under"},
        {"a raw image over a button of a lower canvas keeps the press",
         [](PointerTest& t) {
             t.at("/Popup")->get<engine::Canvas>()->sortOrder = -1;
             t.at("/Popup/Backdrop")->get<engine::Image>()->setEnabled(false);
         },
         ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.loadSceneNow(json::parse(kPopupOverButton), "Test");
        c.change(*this);
        heard().clear();
        gesture(c.point, {});
        if (c.pressed.empty())
            EXPECT_TRUE(heard().empty()) << heard().front();
        else
            EXPECT_EQ(heard(), (std::vector<std::string>{c.pressed + ":pressed", c.pressed + ":released",
                                                         c.pressed + ":clicked"}));
    }
}

TEST_F(PointerTest, TheDrawingOrderIsTheOutsideFirstThenCanvasesBySortOrderEachParentBeforeItsChildren) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [{"name": "T1"}]},
      {"name": "Loose"},
      {"name": "Low", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
        {"name": "L1", "children": [{"name": "Inner", "components": [{"type": "Canvas", "sortOrder": 9}]}]},
        {"name": "L2"}, {"name": "Hidden", "active": false}
      ]},
      {"name": "Mid", "components": [{"type": "Canvas"}]},
      {"name": "Mid2", "components": [{"type": "Canvas"}]}
    ]})"), "Test");
    std::vector<std::string> order;
    engine::Canvas::walkInOrder(world, [&](Object& o) { order.push_back(o.name()); });
    // A canvas inside another one keeps its place in the outer one's hierarchy.
    EXPECT_EQ(order, (std::vector<std::string>{"Loose", "Low", "L1", "Inner", "L2", "Mid", "Mid2", "Top", "T1"}));
}

TEST_F(PointerTest, AMoveShorterThanTheThresholdIsNoDrag) {
    const glm::vec2 a{640 - 80, 360};  // A alone
    struct Case {
        int threshold;
        std::vector<glm::vec2> moves;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {8, {{a.x + 7, a.y}}, {"A:pressed", "A:released", "A:clicked"}},
        {8, {{a.x + 3, a.y}, {a.x + 8, a.y}, {a.x + 8, a.y + 5}},
         {"A:pressed", "A:begin", "A:step 5,0", "A:step 0,5", "A:end", "A:released"}},
        // Diagonal: 6 and 6 is 8.49 pixels away, a drag at 8.
        {8, {{a.x + 6, a.y + 6}}, {"A:pressed", "A:begin", "A:step 6,6", "A:end", "A:released"}},
        {0, {{a.x + 1, a.y}}, {"A:pressed", "A:begin", "A:step 1,0", "A:end", "A:released"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        at("/Events")->get<engine::EventSystem>()->dragThreshold = c.threshold;
        heard().clear();
        gesture(a, c.moves);
        EXPECT_EQ(heard(), c.expected);
    }
}

TEST_F(PointerTest, APointerReleasedOnAButtonClicksItAndADragAwayDoesNot) {
    Object* canvas = at("/First");
    Object* go = world.create("Go", canvas);
    auto* rect = go->add<engine::RectArea>();
    rect->anchoredPosition = {0, -300};
    rect->size = {100, 40};
    auto* button = go->add<engine::Button>();
    int clicks = 0;
    button->onClick.addListener([&](const json&) { ++clicks; });
    gesture({640, 60}, {});
    EXPECT_EQ(clicks, 1);
    gesture({640, 60}, {{640, 200}});  // a drag that leaves the button
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    gesture({640, 60}, {});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AnElementSitsWhereItsParentsScalesAndTheCanvasScaleFactorPutIt) {
    engine::RectArea* rect = &nestedLeaf();
    rect->anchoredPosition = {100, 0};
    rect->size = {50, 30};
    rect->setLocalScale(glm::vec3(0.5f, 1.0f, 1.0f));
    // (10 + 2 * 100) * 2 from the middle in x, 20 * 2 in y; the size scaled by 2 * (0.5, 1), then by 2.
    EXPECT_EQ(rect->screenCenter(), glm::vec2(640 + 420, 360 + 40));
    EXPECT_EQ(rect->screenSize(), glm::vec2(100, 120));
    EXPECT_TRUE(rect->containsScreenPoint({640 + 420 + 50, 360 + 40 - 60}));
    EXPECT_FALSE(rect->containsScreenPoint({640 + 420 + 51, 360 + 40}));
}

// Keeping an element within a box of the screen moves it the least that brings its whole rectangle
// inside, through its parents' scales and the canvas's factor; one larger than the box lines up with
// the box's low edge.
TEST_F(PointerTest, AnElementKeptWithinABoxMovesTheLeastThatBringsItWhollyInside) {
    engine::RectArea* rect = &nestedLeaf();
    rect->size = {50, 60};
    rect->setLocalScale(glm::vec3(0.5f, 0.5f, 1.0f));
    // On the screen the leaf is 100 x 120 pixels, its middle at (660, 400) + 4 pixels a unit.
    struct Case {
        const char* name;
        glm::vec2 from;
        glm::vec2 low, high;
        glm::vec2 centre;
    };
    const Case cases[] = {
        {"inside stays", {0, 0}, {0, 90}, {1280, 720}, {660, 400}},
        {"right and below", {200, -200}, {0, 90}, {1280, 720}, {1230, 150}},
        {"left and above", {-300, 200}, {0, 90}, {1280, 720}, {50, 660}},
        {"taller than the box", {0, 0}, {0, 0}, {1280, 100}, {660, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rect->anchoredPosition = c.from;
        rect->keepWithin(c.low, c.high);
        EXPECT_NEAR(rect->screenCenter().x, c.centre.x, 1e-3f);
        EXPECT_NEAR(rect->screenCenter().y, c.centre.y, 1e-3f);
        EXPECT_EQ(rect->screenSize(), glm::vec2(100, 120));
    }
}

// A canvas scales with the screen from its reference resolution by the smaller of the two ratios, so
// a wider or a smaller window keeps the whole layout on screen and hits land where it is drawn.
TEST_F(PointerTest, ACanvasScalesFromItsReferenceResolutionToTheScreen) {
    auto* canvas = at("/First")->get<engine::Canvas>();
    Object* leaf = world.create("Leaf", at("/First"));
    auto* rect = leaf->add<engine::RectArea>();
    rect->anchoredPosition = {100, 50};
    rect->size = {40, 20};
    auto& app = world.service<engine::AppServices>();
    struct Case {
        int width, height;
        glm::vec2 reference;
        float scaleFactor;
        float pixelScale;
    };
    const Case cases[] = {
        {1280, 720, {1280, 720}, 1.0f, 1.0f},   // the reference screen
        {2560, 1440, {1280, 720}, 1.0f, 2.0f},  // twice as large
        {2400, 1080, {1280, 720}, 1.0f, 1.5f},  // a wider phone: by the height
        {640, 720, {1280, 720}, 1.0f, 0.5f},    // a narrow window: by the width
        {1920, 1080, {1280, 720}, 2.0f, 3.0f},  // the scale factor on top
        {1920, 1080, {0, 0}, 2.0f, 2.0f},       // no reference: the scale factor alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        app.screenWidth = c.width;
        app.screenHeight = c.height;
        canvas->referenceResolution = c.reference;
        canvas->scaleFactor = c.scaleFactor;
        EXPECT_FLOAT_EQ(canvas->pixelScale(), c.pixelScale);
        const glm::vec2 centre = glm::vec2(c.width, c.height) * 0.5f + glm::vec2(100, 50) * c.pixelScale;
        EXPECT_EQ(rect->screenCenter(), centre);
        EXPECT_EQ(rect->screenSize(), glm::vec2(40, 20) * c.pixelScale);
        EXPECT_TRUE(rect->containsScreenPoint(centre + glm::vec2(19, 9) * c.pixelScale));
        EXPECT_FALSE(rect->containsScreenPoint(centre + glm::vec2(21, 0) * c.pixelScale));
    }
}

TEST_F(PointerTest, OnlyTheFirstLiveEventSystemDelivers) {
    Object* second = world.create("MoreEvents");
    second->add<engine::EventSystem>();
    gesture({640 - 80, 360}, {});
    EXPECT_EQ(heard(), (std::vector<std::string>{"A:pressed", "A:released", "A:clicked"}));
}

// The kit's joystick: the knob follows the finger in canvas units within its range and sets the
// axes from its offset; letting go centres both.
TEST_F(PointerTest, AFingerOnTheJoystickMovesItsKnobAndTheAxes) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 0}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "scaleFactor": 2}], "children": [
        {"name": "Stick", "components": [{"type": "RectArea", "size": [200, 200]},
                                         {"type": "TouchJoystick", "movementRange": 100}], "children": [
          {"name": "Base", "components": [{"type": "RectArea", "size": [200, 200]}, {"type": "JoystickLook"}]},
          {"name": "Knob", "components": [{"type": "RectArea", "size": [80, 80]}, {"type": "JoystickLook"}]}
        ]}
      ]}
    ]})"), "Test");
    auto& input = world.service<engine::TouchInput>();
    input.pointerDown(0, {640, 360});
    input.pointerMove(0, {640 + 100, 360 - 60});  // 50 and -30 canvas units
    world.step(1.0 / 60.0);
    EXPECT_EQ(at("/Canvas/Stick/Knob")->get<engine::RectArea>()->anchoredPosition, glm::vec2(50, -30));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), -0.3f);
    input.pointerMove(0, {640 + 1000, 360 - 60});  // far out: held at the range
    world.step(1.0 / 60.0);
    EXPECT_NEAR(glm::length(at("/Canvas/Stick/Knob")->get<engine::RectArea>()->anchoredPosition), 100.0f, 1e-3f);
    input.pointerUp(0, {640 + 1000, 360 - 60});
    world.step(1.0 / 60.0);
    EXPECT_EQ(at("/Canvas/Stick/Knob")->get<engine::RectArea>()->anchoredPosition, glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
}

TEST_F(PointerTest, AFingerOnATouchButtonHoldsItsVirtualButtonAndShrinksItsLook) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Jump", "components": [{"type": "RectArea", "size": [100, 100]},
                                        {"type": "TouchButtonLook", "buttonName": "Jump", "pressedScale": 0.5}]}
      ]}
    ]})"), "Test");
    auto& input = world.service<engine::TouchInput>();
    input.pointerDown(3, {640, 360});
    world.step(1.0 / 60.0);
    world.step(1.0 / 60.0);
    EXPECT_TRUE(input.wentDown("Jump") || input.held("Jump"));
    for (int i = 0; i < 120; ++i) world.step(1.0 / 60.0);
    EXPECT_NEAR(at("/Canvas/Jump")->localScale.x, 0.5f, 1e-3f);
    input.pointerUp(3, {640, 360});
    world.step(1.0 / 60.0);
    world.step(1.0 / 60.0);
    EXPECT_FALSE(input.held("Jump"));
    for (int i = 0; i < 120; ++i) world.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(at("/Canvas/Jump")->localScale.x, 1.0f);
}

TEST_F(PointerTest, ASliderTakesTheValueUnderThePointerAsItIsPressedAndDragged) {
    // 600 wide at the middle: from x 340 (the minimum, 2) to 940 (the maximum, 12).
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 5}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [{"type": "RectArea", "size": [600, 40]},
                                          {"type": "Slider", "minValue": 2, "maxValue": 12, "value": 7}]}
      ]}
    ]})"), "Test");
    auto* slider = at("/Canvas/Volume")->get<engine::Slider>();
    std::vector<float> told;
    slider->onValueChanged.addListener([&](const json& v) { told.push_back(v.get<float>()); });
    auto& input = world.service<engine::TouchInput>();
    input.pointerDown(0, {340 + 150, 370});
    world.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(slider->value, 4.5f);
    EXPECT_FLOAT_EQ(slider->share(), 0.25f);
    input.pointerMove(0, {340 + 450, 300});  // off the slider's height: still its drag
    world.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(slider->value, 9.5f);
    input.pointerMove(0, {2000, 360});  // past its end
    input.pointerUp(0, {2000, 360});
    world.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(slider->value, 12.0f);
    EXPECT_EQ(told, (std::vector<float>{4.5f, 9.5f, 12.0f}));
}

TEST_F(PointerTest, AButtonHeldDownIsPressedAndItsStateTintsItsLook) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [{"type": "RectArea", "size": [200, 100]}, {"type": "Button"}]}
      ]}
    ]})"), "Test");
    auto* button = at("/Canvas/Go")->get<engine::Button>();
    auto& input = world.service<engine::TouchInput>();
    EXPECT_EQ(button->stateTint(), (engine::Color{1, 1, 1, 1}));
    input.pointerDown(engine::TouchInput::kMouse, {640, 360});
    world.step(1.0 / 60.0);
    EXPECT_TRUE(button->pressed());
    EXPECT_LT(button->stateTint().r, 1.0f);
    EXPECT_EQ(button->stateTint().a, 1.0f);
    input.pointerUp(engine::TouchInput::kMouse, {640, 360});
    world.step(1.0 / 60.0);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(button->stateTint(), (engine::Color{1, 1, 1, 1}));
    button->interactable = false;
    EXPECT_LT(button->stateTint().a, 1.0f);
}

TEST_F(PointerTest, AScrollViewMovesItsContentAndItsChildrenAreHitOnlyInsideIt) {
    // The view is 200 x 100 at the middle (x 540 to 740); its content is 600 wide, so it scrolls 400.
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectArea", "size": [200, 100]}, {"type": "ScrollView"}], "children": [
          {"name": "Content", "components": [{"type": "RectArea", "size": [600, 100]}], "children": [
            {"name": "Near", "components": [{"type": "RectArea", "size": [80, 80]}, {"type": "PointerProbe", "tag": "near"}]},
            {"name": "Far", "components": [{"type": "RectArea", "anchoredPosition": [200, 0], "size": [80, 80]},
                                           {"type": "PointerProbe", "tag": "far"}]}
          ]}
        ]}
      ]}
    ]})"), "Test");
    auto* view = at("/Canvas/View")->get<engine::ScrollView>();
    auto* events = at("/Events")->get<engine::EventSystem>();
    struct Case {
        float position;
        float farX;                  // where Far's middle is drawn
        std::string nearHit, farHit;  // who a press at each middle reaches ("": nobody)
    };
    const std::vector<Case> cases = {
        {0.0f, 840, "Near", ""},      // Far lies right of the view: clipped away
        {0.5f, 640, "", "Far"},       // Near moved to 440, out on the left
        {1.0f, 440, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        view->horizontalPosition = c.position;
        const auto* far = at("/Canvas/View/Content/Far")->get<engine::RectArea>();
        const auto* near = at("/Canvas/View/Content/Near")->get<engine::RectArea>();
        EXPECT_FLOAT_EQ(far->screenCenter().x, c.farX);
        auto name = [](Object* o) { return o ? o->name() : std::string(); };
        EXPECT_EQ(name(events->elementAt(near->screenCenter())), c.nearHit);
        EXPECT_EQ(name(events->elementAt(far->screenCenter())), c.farHit);
    }
    // A drag that begins on Near (which takes no drags) scrolls the view: 100 pixels left of 400 is a
    // quarter; Near hears its press and release and no click.
    view->horizontalPosition = 0.0f;
    heard().clear();
    gesture({640, 360}, {{630, 360}, {540, 370}});
    EXPECT_FLOAT_EQ(view->horizontalPosition, 0.25f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"near:pressed", "near:released"}));
    gesture({640, 360}, {{2000, 360}});  // past the left end
    EXPECT_FLOAT_EQ(view->horizontalPosition, 0.0f);

    view->setEnabled(false);  // a disabled view neither moves nor clips
    EXPECT_EQ(events->elementAt({840, 360}), at("/Canvas/View/Content/Far"));
}

}  // namespace
