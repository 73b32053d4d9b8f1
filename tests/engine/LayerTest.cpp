// The physics layer table read from data: pairs kept apart neither trigger nor block, and bad files
// are refused with the file and the fault.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterInput.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"
#include "engine/platform/TouchInput.h"

namespace fs = std::filesystem;
using engine::Object;
using engine::World;

namespace layertest {

// Sits on the same object as a trigger collider and adds one for each entry the engine reports. It
// does not look at who came in, so a test that reads the count must control what can reach the
// zone.
class EntryCounter : public engine::Component {
public:
    int entries = 0;
    void onTriggerEnter(engine::Collider&) override { ++entries; }
};

}  // namespace layertest

// The body is empty because no field or method is reached by name here; the test reads the count
// through the pointer it got from add.
ENGINE_COMPONENT(layertest::EntryCounter, "EntryCounter") {}

namespace {

constexpr double kDt = 1.0 / 60.0;

// A data folder with an empty build list and, when given, a layer table.
class LayerTest : public ::testing::Test {
protected:
    // The process id separates test runs going on at the same time, and the static counter
    // separates the fixtures within one process, so no two tests share a folder.
    LayerTest() {
        static int counter = 0;
        root = fs::temp_directory_path() / ("layers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root);
        std::ofstream(root / "build.json") << R"({"scenes": []})";
    }
    ~LayerTest() override { fs::remove_all(root); }
    // Opening the stream truncates the file, so a second call replaces the first text. The
    // temporary stream closes at the end of the statement, which puts the text on disk before a
    // world reads it.
    void table(const std::string& text) { std::ofstream(root / "physics.json") << text; }
    // Loading the build list also reads physics.json from the same folder, so a test must call
    // table() before this.
    std::unique_ptr<World> startWorld() {
        auto w = std::make_unique<World>(engine::WorldOptions{root, nullptr, true});
        w->loadBuildList();
        return w;
    }

    engine::LogCapture log;
    fs::path root;
};

// A character walking +x into a wall at x = 2 on `wallLayer`, and a trigger it stands in on
// `triggerLayer`. Reports how far it got and how many entries the trigger heard.
struct Walk {
    float x;
    int entries;
};
// The wall is 1 thick and centred on x = 2.5, so it fills x from 2 to 3. The zone has no position
// set and lies at the origin, where the hero starts, so its entry does not depend on the walk. The
// hero keeps its default layer, so the two layer arguments decide what it meets.
Walk walkInto(World& w, int wallLayer, int triggerLayer) {
    Object* hero = w.create("Hero");
    hero->add<engine::Character>();
    // There is no floor in this world; with gravity the hero would drop below the wall.
    hero->add<engine::CharacterInput>()->gravity = 0.0f;
    Object* wall = w.create("Wall");
    wall->layer = wallLayer;
    wall->setPosition({2.5f, 1, 0});
    wall->add<engine::BoxCollider>()->size = {1, 2, 10};
    Object* zone = w.create("Zone");
    zone->layer = triggerLayer;
    zone->add<engine::BoxCollider>()->isTrigger = true;
    auto* counter = zone->add<layertest::EntryCounter>();
    w.service<engine::TouchInput>().setAxis("Horizontal", 1.0f);
    // The axis stays held for all 90 steps, which make 1.5 seconds.
    for (int i = 0; i < 90; ++i) w.step(kDt);
    return {hero->position().x, counter->entries};
}

TEST_F(LayerTest, APairTheFileKeepsApartNeitherTriggersNorBlocksWhileOthersDo) {
    table(R"({"layerNames": {"0": "Default", "8": "Player", "30": "Harmless"},
              "ignore": [[0, 30], ["Player", "Harmless"]]})");
    auto w = startWorld();
    // The file lists this pair as [0, 30] and the question is put the other way round: order in a
    // pair does not matter.
    EXPECT_FALSE(w->service<engine::Physics>().layersCollide(30, 0));
    EXPECT_FALSE(w->service<engine::Physics>().layersCollide(8, 30));
    // Layer 30 is kept apart from 0 and 8, but not from itself, since no pair says so.
    EXPECT_TRUE(w->service<engine::Physics>().layersCollide(30, 30));
    EXPECT_TRUE(w->service<engine::Physics>().layersCollide(0, 8));
    EXPECT_EQ(w->service<engine::Physics>().layerName(30), "Harmless");
    EXPECT_EQ(w->service<engine::Physics>().layerNamed("Player"), 8);
    EXPECT_EQ(w->service<engine::Physics>().layerNamed("Nothing"), -1);

    Walk apart = walkInto(*w, 30, 30);
    // x = 3 is the far face of the wall, so a greater x means the hero went right through.
    EXPECT_GT(apart.x, 3.0f) << "the wall on layer 30 let it through";
    EXPECT_EQ(apart.entries, 0);

    // A second world reads the same file but holds none of the objects of the first walk. Layer 5
    // is in no pair, so here the wall stops the hero half a unit short of its face at x = 2.
    auto other = startWorld();
    Walk meeting = walkInto(*other, 5, 5);
    EXPECT_NEAR(meeting.x, 1.5f, 0.01f);
    EXPECT_EQ(meeting.entries, 1);
}

TEST_F(LayerTest, WithoutAFileEveryLayerMeetsEveryOther) {
    auto w = startWorld();
    // Takes in both ends of the range, 0 and 31, and a layer paired with itself.
    for (int a : {0, 8, 30, 31})
        for (int b : {0, 8, 30, 31}) EXPECT_TRUE(w->service<engine::Physics>().layersCollide(a, b)) << a << " " << b;
    Walk walk = walkInto(*w, 30, 30);
    EXPECT_NEAR(walk.x, 1.5f, 0.01f);
    EXPECT_EQ(walk.entries, 1);
}

TEST_F(LayerTest, ABadFileIsRefusedNamingTheFileAndTheFaultAndChangesNothing) {
    struct Case {
        const char* text;
        const char* fault;  // a part of the message
    };
    const Case cases[] = {
        {"{\"ignore\": [[0, 30]", "not valid JSON"},
        {"[[0, 30]]", "expected {"},
        {R"({"ignored": [[0, 30]]})", "unknown key \"ignored\""},
        {R"({"layerNames": {"x": "Default"}})", "\"x\" is not a layer number"},
        {R"({"layerNames": {"32": "Beyond"}})", "\"32\" is not a layer number"},
        {R"({"layerNames": {"3": 7}})", "layerNames[\"3\"]: expected a name"},
        {R"({"ignore": [[0, 40]]})", "ignore[0]: layer 40 is not within 0..31"},
        {R"({"ignore": [[0, 18446744073709551615]]})", "ignore[0]: layer 18446744073709551615 is not within 0..31"},
        {R"({"ignore": [[0, 1], [0, 1, 2]]})", "ignore[1]: expected a pair"},
        {R"({"ignore": [["Default", 1]]})", "ignore[0]: no layer is named \"Default\""},
        {R"({"ignore": [[0.5, 1]]})", "ignore[0]: expected a layer number or name"},
        {R"({"ignore": {"0": 30}})", "ignore: expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        World w(engine::WorldOptions{root, nullptr, true});
        // A pair set by hand serves as a marker: had a refused load cleared the table first, 4 and
        // 5 would collide again.
        w.service<engine::Physics>().setLayersCollide(4, 5, false);
        table(c.text);
        try {
            w.service<engine::Physics>().loadLayerTable(root / "physics.json");
            // Reached when the load does not throw, which would otherwise pass unseen.
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find((root / "physics.json").string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
        EXPECT_FALSE(w.service<engine::Physics>().layersCollide(4, 5)) << "the table stays as it was";
        EXPECT_TRUE(w.service<engine::Physics>().layersCollide(0, 30));
    }
    // A folder where the table's file should be is named as such.
    fs::remove(root / "physics.json");
    // The file had to be removed first, because a directory cannot be made where a file of that
    // name stands.
    fs::create_directory(root / "physics.json");
    {
        World w(engine::WorldOptions{root, nullptr, true});
        try {
            w.service<engine::Physics>().loadLayerTable(root / "physics.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find((root / "physics.json").string() + ": a folder, not a file"),
                      std::string::npos)
                << e.what();
        }
    }
    // Takes away the empty folder, so that table() can write a file under this name again.
    fs::remove(root / "physics.json");
    // The world's start refuses it the same way.
    table(R"({"ignore": [[0, 99]]})");
    World w(engine::WorldOptions{root, nullptr, true});
    EXPECT_THROW(w.loadBuildList(), engine::SceneFileError);
}

TEST_F(LayerTest, AFileReplacesTheWholeTable) {
    table(R"({"ignore": [[1, 2]]})");
    World w(engine::WorldOptions{root, nullptr, true});
    // Set before the load and absent from the file, so the load must undo it. A pair set by hand
    // lasts only if it is set after the build list is loaded.
    w.service<engine::Physics>().setLayersCollide(4, 5, false);
    w.loadBuildList();
    EXPECT_TRUE(w.service<engine::Physics>().layersCollide(4, 5));
    EXPECT_FALSE(w.service<engine::Physics>().layersCollide(2, 1));
}

}  // namespace
