// The drag threshold that follows the screen's density: the rounding, the missing event system,
// a reference density of 0, and the switch that keeps it from running at creation.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/platform/AppServices.h"
#include "engine/core/Json.h"
#include "game/menus/InspectorButtonAttribute.h"
#include "game/menus/SeparatorAttribute.h"
#include "game/menus/uiSCrollerAdjustment.h"

using engine::json;

namespace {

// One event system with a dragThreshold of 10 and the adjustment component beside it, in a world
// of its own. Keys passed in `adjustment` replace the ones set here, so a null eventSystem takes
// away the component's reference while the event system stays in the scene and its threshold can
// still be read.
struct Scene {
    explicit Scene(float density, json adjustment = json::object()) {
        // Set before the load, because the component can run while the scene is being created and
        // then works from this density.
        world.service<engine::AppServices>().density = density;
        json component = {{"type", "uiSCrollerAdjustment"}, {"eventSystem", "/Events"}};
        component.update(adjustment);
        world.loadSceneNow(json{{"objects", {{{"name", "Events"},
                                              {"components", {{{"type", "EventSystem"}, {"dragThreshold", 10}}, component}}}}}},
                           "Test");
    }
    int threshold() const { return world.activeScene()->findPath("/Events")->get<engine::EventSystem>()->dragThreshold; }
    uiSCrollerAdjustment& adjustment() const {
        return *world.activeScene()->findPath("/Events")->get<uiSCrollerAdjustment>();
    }
    engine::World world;
};

TEST(DragThreshold, FollowsTheDensityRoundingHalvesToEven) {
    struct Case {
        float dpi;
        int threshold;
    };
    // The rows fit 10 * dpi / 125. Two of them land on a tie: 131.25 gives 10.5 and goes down to
    // 10, 143.75 gives 11.5 and goes up to 12. Rounding halves up would give 11 in the first case,
    // truncating would give 11 in the second.
    const Case cases[] = {{0, 0},     {100, 8},   {131.25f, 10}, {143.75f, 12}, {160, 13},
                          {240, 19},  {320, 26},  {420, 34},     {480, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        Scene scene(c.dpi);
        EXPECT_EQ(scene.threshold(), c.threshold);
    }
}

TEST(DragThreshold, RefusesWhatItCannotComputeAndKeepsTheThreshold) {
    engine::LogCapture log;
    {
        Scene scene(160, {{"eventSystem", nullptr}});
        EXPECT_TRUE(log.contains("Trying to set pixel drag for adapting to screen dpi, but there is no event system "
                                 "assigned to the script"));
        EXPECT_EQ(scene.threshold(), 10);
    }
    // The capture outlives each scene, so its lines are cleared here; otherwise the count below
    // would include warnings of the scene before.
    engine::log::clearLines();
    {
        Scene scene(160, {{"referenceDPI", 0}});
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("referenceDPI is 0"));
        EXPECT_EQ(scene.threshold(), 10);
        scene.adjustment().UpdatePixelDrag(std::numeric_limits<float>::infinity());
        EXPECT_EQ(scene.threshold(), 10);
    }
    engine::log::clearLines();
    {
        Scene scene(160, {{"runOnAwake", false}});
        EXPECT_EQ(scene.threshold(), 10);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
        scene.adjustment().UpdatePixelDrag(240);
        EXPECT_EQ(scene.threshold(), 19);
        // A refused density leaves the last computed threshold in place, 19, and does not bring
        // back the scene's 10.
        scene.adjustment().UpdatePixelDrag(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(scene.threshold(), 19);
    }
}

TEST(InspectorAttributes, HoldTheirValues) {
    InspectorButtonAttribute button("Reset");
    EXPECT_EQ(button.MethodName(), "Reset");
    // The width is 150 until the setter replaces it.
    EXPECT_FLOAT_EQ(button.ButtonWidth(), 150.0f);
    button.setButtonWidth(80.0f);
    EXPECT_FLOAT_EQ(button.ButtonWidth(), 80.0f);
    EXPECT_EQ(SeparatorAttribute().title(), "");
    EXPECT_EQ(SeparatorAttribute("Looks").title(), "Looks");
}

}  // namespace
