// Scene loading: the build list, loads at once and in the background, and refusals of bad data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/core/LoadOperation.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"

namespace fs = std::filesystem;
using engine::World;
using enginetest::journal;
using enginetest::Recorder;

namespace {

// Writes scenes, templates and a build list into a temporary folder, opens a world on it and
// checks what comes to life or is refused. The build list has to be read before a scene can be
// asked for by name or index, and a requested scene takes over in a later step, so tests ask, step
// and then look. Bad build lists and templates loaded directly throw SceneFileError, while a bad
// scene asked for through loadScene leaves error lines in the log and the running scene in place.
// The shared journal shows which Recorder components were created, enabled or destroyed on the
// way.
constexpr double kDt = 1.0 / 60.0;

// A data folder in a temp directory with a build list of scenes written by the test.
class DataDir {
public:
    DataDir() {
        // The process id keeps test runs side by side apart, and the count keeps folders apart
        // within one process, where a test may hold two of them at once.
        root_ = fs::temp_directory_path() / ("scene-load-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
    }
    // Takes the folder and whatever was written into it. The tests declare the folder before the
    // world that reads it, so the world is destroyed first.
    ~DataDir() { fs::remove_all(root_); }
    void write(const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // a world can read it right away. An existing file is replaced. A subfolder in the path
        // must already exist, and the constructor makes only scenes and templates.
        std::ofstream(root_ / path) << text;
    }
    // Writes one file per scene and a build list naming them in the given order, so the first pair
    // gets build index 0. A second call replaces the build list whole, but scene files of earlier
    // calls stay on disk.
    void scenes(const std::vector<std::pair<std::string, std::string>>& list) {
        engine::json build = {{"scenes", engine::json::array()}};
        for (const auto& [name, text] : list) {
            write("scenes/" + name + ".json", text);
            build["scenes"].push_back({{"name", name}, {"file", "scenes/" + name + ".json"}});
        }
        write("build.json", build.dump());
    }
    const fs::path& path() const { return root_; }

private:
    static int& counter() {
        // One count for the whole process, begun at 0 on first use.
        static int n = 0;
        return n;
    }
    fs::path root_;
};

std::string sceneWith(const std::string& tag) {
    // The tag is pasted into the JSON text as it is, so it must not hold quotes or backslashes.
    return R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "tag": ")" + tag + R"("}]}]})";
}

class SceneLoadTest : public ::testing::Test {
protected:
    // Leaves the world with its build list read and no scene loaded: Start is index 0 and Next is
    // index 1. Each test asks for its first scene itself.
    SceneLoadTest() {
        data.scenes({{"Start", sceneWith("start")}, {"Next", sceneWith("next")}});
        world = std::make_unique<World>(engine::WorldOptions{data.path(), nullptr, true});
        world->loadBuildList();
        journal().clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(kDt);
    }
    engine::LogCapture log;
    // Must stand before the world: members are destroyed in reverse order, so the folder is still
    // there until the world is gone.
    DataDir data;
    std::unique_ptr<World> world;
};

TEST_F(SceneLoadTest, ALoadAtOnceCompletesAtTheStartOfTheNextFrameAndTellsHandlers) {
    std::vector<std::string> changes;
    world->onActiveSceneChanged([&](engine::Scene*, engine::Scene* next) { changes.push_back(next->name()); });
    ASSERT_TRUE(world->loadScene(0));
    // The request was accepted, but the swap waits for the next step, so code running in the
    // current frame does not lose its scene midway.
    EXPECT_EQ(world->activeScene(), nullptr);
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Start");
    EXPECT_EQ(world->activeSceneIndex(), 0);
    EXPECT_EQ(changes, std::vector<std::string>{"Start"});
    ASSERT_TRUE(world->loadScene("Next"));
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Next");
    EXPECT_EQ(world->scenes().size(), 1u);  // single mode replaced the first scene
    // The old scene is disabled and destroyed before any part of the new one is created, so the
    // two never run together.
    EXPECT_EQ(journal(), (std::vector<std::string>{"start:create", "start:enable", "start:first", "start:disable",
                                                   "start:destroy", "next:create", "next:enable", "next:first"}));
}

// Handlers hear the scene that was active before, with its name and build index, whichever way the
// scene changed; its objects are gone by then.
TEST_F(SceneLoadTest, TheSceneChangedEventPassesTheSceneThatWasActiveBefore) {
    std::vector<std::string> heard;
    world->onActiveSceneChanged([&](engine::Scene* previous, engine::Scene* next) {
        heard.push_back(previous ? previous->name() + "#" + std::to_string(previous->buildIndex()) + " roots " +
                                       std::to_string(previous->roots().size())
                                 : std::string("none"));
        heard.back() += " -> " + next->name() + "#" + std::to_string(next->buildIndex());
        // The world already answers with the new scene while handlers run, so the previous one can
        // be had only from the argument.
        EXPECT_EQ(world->activeScene(), next);
    });
    world->loadScene("Start");
    frames(1);
    // Replaces the scene at once, with no step between. Its content is passed in directly, yet the
    // name Next is looked up in the build list, which is why the handler hears index 1.
    world->loadSceneNow(engine::json::parse(sceneWith("now")), "Next");
    world->loadSceneInBackground("Start");
    frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"none -> Start#0", "Start#0 roots 0 -> Next#1", "Next#1 roots 0 -> Start#0"}));
}

TEST_F(SceneLoadTest, UnknownScenesAreRefusedWithAnErrorLine) {
    EXPECT_FALSE(world->loadScene("Nowhere"));
    EXPECT_EQ(world->loadSceneInBackground("Nowhere"), nullptr);
    // The build list has indices 0 and 1 only. An unknown index is answered like an unknown name,
    // with a null operation and an error line of its own.
    EXPECT_EQ(world->loadSceneInBackground(7), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST_F(SceneLoadTest, ABackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    world->loadScene(0);
    frames(1);
    auto op = world->loadSceneInBackground("Next");
    ASSERT_NE(op, nullptr);
    // Has to come before the next step; an operation left alone may activate its scene as soon as
    // the data is ready.
    op->allowActivation(false);
    EXPECT_FALSE(op->done());
    // However many frames pass, progress stops at 0.9 and the old scene stays active, as the last
    // tenth stands for the activation.
    frames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->done());
    EXPECT_EQ(world->activeSceneName(), "Start");
    op->allowActivation(true);
    // One step after the permission is enough: the scenes are swapped and the operation reports
    // itself done.
    frames(1);
    EXPECT_TRUE(op->done());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world->activeSceneName(), "Next");
}

// The loading protocol: check each frame, allow once progress reaches 0.9, in that very frame.
struct Gatekeeper : engine::Component {
    std::shared_ptr<engine::LoadOperation> op;
    std::vector<std::pair<std::uint64_t, float>> seen;
    // Zero stands for not allowed yet, so the routine has to run in a frame whose number is not 0.
    // The tests step the world before starting it.
    std::uint64_t allowedAt = 0;
    // The name is taken by value, since the coroutine's frame then owns it across the waits.
    // Starting the routine also starts the load and makes the first check, because a routine runs
    // to its first wait inside startRoutine.
    engine::Routine run(std::string scene) {
        op = world().loadSceneInBackground(scene);
        op->allowActivation(false);
        while (!op->done()) {
            // Recorded before the decision below, so the frame that gives permission also has its
            // entry, with the progress that led to it.
            seen.emplace_back(world().time().frame, op->progress());
            // The test on allowedAt keeps the first frame; later rounds with progress still at 0.9
            // or above do not overwrite it.
            if (op->progress() >= 0.9f && !allowedAt) {
                allowedAt = world().time().frame;
                op->allowActivation(true);
            }
            co_await engine::nextFrame();
        }
    }
};

TEST_F(SceneLoadTest, AScenePassedOnceStartsItsNextBackgroundLoadAtNineTenths) {
    world->loadScene("Next");  // parses Next once
    frames(1);
    world->loadScene("Start");
    frames(1);
    auto* keeper = world->create("Keeper")->add<Gatekeeper>();
    // Keeps the object and the routine on it through the scene change that its own load brings
    // about, so the component can still be read afterwards.
    world->keepAcrossScenes(&keeper->object());
    std::uint64_t startFrame = world->time().frame;
    keeper->startRoutine(keeper->run("Next"));
    // No step has run since startFrame was read. Permission in that frame is possible only if the
    // operation already stood at 0.9 when it was made, with nothing left to parse.
    EXPECT_EQ(keeper->allowedAt, startFrame);  // allowed in the frame the load started
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "Next");
}

TEST_F(SceneLoadTest, AFreshBackgroundLoadParsesOffThreadAndIsAllowedInTheFrameItReachesNineTenths) {
    world->loadScene(0);
    frames(1);
    auto* keeper = world->create("Keeper")->add<Gatekeeper>();
    world->keepAcrossScenes(&keeper->object());
    // Unlike in the test before, Next has not been loaded in this world, so the operation starts
    // below 0.9 and the routine has to wait at least one frame.
    keeper->startRoutine(keeper->run("Next"));
    frames(4);
    EXPECT_EQ(world->activeSceneName(), "Next");
    ASSERT_GE(keeper->seen.size(), 2u);
    EXPECT_LT(keeper->seen.front().second, 0.9f);
    // The first frame that saw 0.9 is the frame that allowed activation.
    for (const auto& [frame, progress] : keeper->seen)
        if (progress >= 0.9f) {
            EXPECT_EQ(frame, keeper->allowedAt);
            break;
        }
}

TEST_F(SceneLoadTest, TheStoreIsSavedOnASceneChange) {
    auto file = data.path() / "save";
    // The world gets a bare pointer to the store, so the store is declared first and outlives it.
    auto prefs = engine::Prefs::inFolder(file);
    World w(engine::WorldOptions{data.path(), prefs.get(), true});
    w.loadBuildList();
    w.prefs().writeInt("kept", 5);
    w.loadScene("Next");
    w.step(kDt);
    // A second store on the same folder sees only what is on disk. The first world is still alive
    // here, so it was the scene change that saved the value and not the world's end.
    auto reread = engine::Prefs::inFolder(file);
    EXPECT_EQ(reread->readInt("kept"), 5);
}

// A listed scene whose file is missing or is a folder: one error line that names the file once and
// says what is wrong with it, whether loaded at once or in the background.
TEST_F(SceneLoadTest, AMissingOrFolderSceneFileIsNamedOnceWithWhatIsWrong) {
    data.write("build.json", R"({"scenes": [{"name": "Start", "file": "scenes/Start.json"},
                                            {"name": "Missing", "file": "scenes/Missing.json"},
                                            {"name": "Folder", "file": "scenes"}]})");
    // Reading the list again replaces the one from the fixture, which makes the two faulty entries
    // known by name.
    world->loadBuildList();
    world->loadScene("Start");
    frames(1);
    struct Case {
        const char* scene;
        std::string file;
        const char* fault;
    };
    const Case cases[] = {{"Missing", (data.path() / "scenes/Missing.json").string(), "no such file"},
                          {"Folder", (data.path() / "scenes").string(), "a folder, not a file"}};
    for (const Case& c : cases) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string(c.scene) + (background ? " in the background" : " at once"));
            // Drops the lines of the round before, so that the count of one error below belongs to
            // this round alone.
            engine::log::clearLines();
            // The two ways report differently: a background load still hands out an operation and
            // fails later, while a load at once finds the fault during the call and returns false.
            if (background)
                ASSERT_NE(world->loadSceneInBackground(c.scene), nullptr);
            else
                EXPECT_FALSE(world->loadScene(c.scene));
            // Gives the background load time to fail, and shows that the world still steps with
            // Start active.
            frames(2);
            EXPECT_EQ(world->activeSceneName(), "Start");
            ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
            const std::string text = log.lines().back().text;
            EXPECT_NE(text.find(c.scene), std::string::npos) << text;
            EXPECT_NE(text.find(c.file + ": " + c.fault), std::string::npos) << text;
            // The first and the last place of the path are the same only if it occurs once.
            EXPECT_EQ(text.find(c.file), text.rfind(c.file)) << "the file is named once: " << text;
            // The list itself is sound and the file was never parsed, so the message must blame
            // neither.
            EXPECT_EQ(text.find("build list"), std::string::npos) << text;
            EXPECT_EQ(text.find("JSON"), std::string::npos) << text;
        }
    }
}

// A build document with a value of the wrong kind is refused naming the file and the field, and the
// app's settings stay as they were.
TEST(BuildList, AValueOfTheWrongKindIsRefusedNamingTheFileAndField) {
    struct Case {
        const char* app;
        const char* field;
    };
    // Positions in the expected texts count from zero: in ["Low", 2, "High"] the 2 is
    // app.quality[1]. An empty name is refused like a number, and so is an empty list.
    const Case cases[] = {
        {R"({"quality": ["Low", 2, "High"]})", "app.quality[1]: expected a name"},
        {R"({"quality": ["Low", ""]})", "app.quality[1]: expected a name"},
        {R"({"quality": []})", "app.quality: expected a list of quality names"},
        {R"({"quality": "High"})", "app.quality: expected a list of quality names"},
        {R"({"identifier": 7})", "app.identifier: expected a string"},
        {R"({"screenDpi": "high"})", "app.screenDpi: expected a density"},
        {R"(["quality"])", "app: expected an object"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        DataDir data;
        data.write("scenes/Start.json", sceneWith("start"));
        // The scene entry is good in each case, so the app part is the only thing that can be
        // refused.
        data.write("build.json", std::string(R"({"scenes": [{"name": "Start", "file": "scenes/Start.json"}], "app": )") +
                                     c.app + "}");
        World world(engine::WorldOptions{data.path(), nullptr, true});
        auto& app = world.service<engine::AppServices>();
        // Copies taken before the read, to show that a refused document changes neither setting,
        // even where part of it was valid.
        const std::vector<std::string> names = app.qualityNames;
        const std::string identifier = app.identifier;
        try {
            world.loadBuildList();
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((data.path() / "build.json").string() + ": " + c.field), std::string::npos) << what;
        }
        EXPECT_EQ(app.qualityNames, names);
        EXPECT_EQ(app.identifier, identifier);
    }
}

// A build list that names one scene twice, or a scene file outside the data folder, is refused when
// it is read, naming the entries; nothing of it is kept.
TEST(BuildList, ADoubleNameOrAPathOutOfTheDataFolderIsRefused) {
    struct Case {
        const char* scenes;
        const char* expected;
    };
    // In the first case Other shares its file with Start and that is not what is refused; only the
    // repeated name at index 2 is. In the third, the path starts in a folder under data/ but its
    // two steps up end outside, so looking at how a path begins would not be enough.
    const Case cases[] = {
        {R"([{"name": "Start", "file": "scenes/Start.json"}, {"name": "Other", "file": "scenes/Start.json"},
             {"name": "Start", "file": "scenes/Again.json"}])",
         R"(scenes[2].name: "Start" is the name of scenes[0] too)"},
        {R"([{"name": "Start", "file": "scenes/Start.json"}, {"name": "Away", "file": "../../../../etc/passwd"}])",
         R"(scenes[1].file: the path "../../../../etc/passwd" must name a file under data/)"},
        {R"([{"name": "Start", "file": "scenes/../../Start.json"}])",
         R"(scenes[0].file: the path "scenes/../../Start.json")"},
        {R"([{"name": "Start", "file": "/etc/passwd"}])", R"(scenes[0].file: the path "/etc/passwd" must name a file)"},
        {R"([{"name": "Start", "file": ""}])", R"(scenes[0].file: the path "" must name a file under data/)"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenes);
        DataDir data;
        data.write("scenes/Start.json", sceneWith("start"));
        data.write("build.json", std::string(R"({"scenes": )") + c.scenes + "}");
        World world(engine::WorldOptions{data.path(), nullptr, true});
        try {
            world.loadBuildList();
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((data.path() / "build.json").string() + ": " + c.expected), std::string::npos) << what;
        }
        // Holds even where the first entry is good: the list is kept whole or not at all.
        EXPECT_TRUE(world.buildList().empty());
    }
}

// Each kind of bad data is refused whole, with the file, the object path and the field named.
struct BadData {
    // A label for the case, printed when a check fails.
    const char* what;
    const char* scene;
    // Pieces that must each turn up somewhere in the log. Their order is not checked, nor whether
    // they share a line.
    std::vector<const char*> expected;
};

// Holds no state; each case builds its own folder and world, so one refusal cannot affect the
// next.
class SceneRefusalTest : public ::testing::TestWithParam<BadData> {};

TEST_P(SceneRefusalTest, NamesFileObjectPathAndField) {
    engine::LogCapture log;
    DataDir data;
    const BadData& bad = GetParam();
    data.scenes({{"Start", sceneWith("start")}, {"Bad", bad.scene}});
    // Both templates are written for every case, though only the cases that name them read them.
    // Broken uses a component class that does not exist, and Loop refers to its own file, which
    // would load without end if it were not noticed.
    data.write("templates/Broken.json", R"({"object": {"name": "B", "components": [{"type": "Nope"}]}})");
    data.write("templates/Loop.json",
               R"({"object": {"name": "L", "components": [{"type": "Recorder", "other": {"template": "templates/Loop.json"}}]}})");
    World world(engine::WorldOptions{data.path(), nullptr, true});
    world.loadBuildList();
    world.loadScene("Start");
    world.step(kDt);
    journal().clear();
    // Taken once Start is fully up, as the number the world must come back to after the refusal.
    const std::size_t objects = world.objectCount();
    // False when the scene is refused during the call. The file name is looked for only when the
    // request was accepted; the expected pieces are looked for either way.
    bool asked = world.loadScene("Bad");
    world.step(kDt);
    world.step(kDt);
    // Nothing of the bad scene was built, nothing half-built is left, the old one stays, and the
    // frames go on.
    EXPECT_EQ(world.activeSceneName(), "Start");
    // Empty means that no Recorder of the bad scene was created and also that the one in Start was
    // not disabled or destroyed on the way.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(world.objectCount(), objects) << bad.what;
    std::string all;
    for (const auto& line : log.lines()) all += line.text + "\n";
    if (asked) {
        EXPECT_NE(all.find("Bad.json"), std::string::npos) << all;
    }
    for (const char* part : bad.expected) EXPECT_NE(all.find(part), std::string::npos) << bad.what << ": " << all;
}

// The expected pieces follow one pattern: the object's path from the scene's root, then component
// and field, then the position in a list, counted from zero. For the layers past 32 bits,
// 4294967297 is 2^32 + 1 and -4294967295 is 1 - 2^32, so both would become layer 1 if cut before
// the range check. A new kind of refusal needs a new entry here and nothing else, unless it also
// needs a template file.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneRefusalTest,
    ::testing::Values(
        BadData{"not json", R"({"objects": [)", {"Bad.json"}},
        BadData{"no objects list", R"({"things": []})", {"Bad.json", "objects"}},
        BadData{"object without a name", R"({"objects": [{"components": []}]})", {"objects[0]", "name"}},
        BadData{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"/A", "colour"}},
        BadData{"unknown component class",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                {"/A/B", "Nope"}},
        BadData{"unknown field",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "vaule": 3}]}]})",
                {"/A", "Recorder.vaule"}},
        BadData{"wrong field type",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "value": "three"}]}]})",
                {"/A", "Recorder.value", "integer"}},
        BadData{"reference to nothing",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "/Missing"}]}]})",
                {"/A", "Recorder.other", "/Missing"}},
        BadData{"component reference to an object without it",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "/B"}]}, {"name": "B"}]})",
                {"/A", "Recorder.peer", "no Recorder"}},
        BadData{"bad list entry",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "items": ["/A", 4]}]}]})",
                {"/A", "Recorder.items", "[1]"}},
        BadData{"broken template",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": {"template": "templates/Broken.json"}}]}]})",
                {"/A", "Recorder.other", "Broken.json", "Nope"}},
        BadData{"binding value that is not true or false",
                R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
                   {"target": "/A", "component": "Button", "method": "click", "value": "yes"}]}]}]})",
                {"/A", "Button.onClick", "[0]", "value", "\"yes\""}},
        BadData{"binding target that is no reference",
                R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
                   {"target": "/A", "component": "Button", "method": "click"},
                   {"target": 5, "component": "Button", "method": "click"}]}]}]})",
                {"/A", "Button.onClick", "[1]", "found 5"}},
        BadData{"template path that is a folder",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": {"template": "templates"}}]}]})",
                {"/A", "Recorder.other", "templates", "a folder, not a file"}},
        BadData{"template file that is missing",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": {"template": "templates/Gone.json"}}]}]})",
                {"/A", "Recorder.other", "Gone.json: no such file"}},
        BadData{"template path that leaves the data folder",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": {"template": "../Bad.json"}}]}]})",
                {"/A", "Recorder.other", "\"../Bad.json\" must name a file under data/"}},
        BadData{"template that refers to itself",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": {"template": "templates/Loop.json"}}]}]})",
                {"/A", "Recorder.other", "Loop.json", "refers to itself"}},
        BadData{"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", {"/A", "layer"}},
        // Each of these would read as a layer within 0..31 once cut to 32 bits.
        BadData{"layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967297}]})", {"/A", "layer", "4294967297"}},
        BadData{"layer below zero past 32 bits", R"({"objects": [{"name": "A", "layer": -4294967295}]})", {"/A", "layer"}},
        BadData{"largest 64-bit layer", R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", {"/A", "layer"}},
        BadData{"negative layer", R"({"objects": [{"name": "A", "layer": -1}]})", {"/A", "layer"}},
        // Integers the JSON library holds as unsigned, which read as signed would be -1, and one that
        // cut to 32 bits would be 2 (a light kind that exists).
        BadData{"integer field past 2^63",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "value": 18446744073709551615}]}]})",
                {"/A", "Recorder.value", "the integer 18446744073709551615 is out of range"}},
        BadData{"enumeration field past 32 bits",
                R"({"objects": [{"name": "A", "components": [{"type": "Light", "kind": 4294967298}]}]})",
                {"/A", "Light.kind", "the integer 4294967298 is out of range"}},
        BadData{"binding argument past 2^63",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [
                   {"target": "/A", "component": "Recorder", "method": "SetValue", "argument": 18446744073709551615}]}]}]})",
                {"/A", "Button.onClick", "[0]", "no method SetValue taking 18446744073709551615"}}));

// Objects `levels` deep, each named L.
std::string nestedObjects(int levels) {
    std::string text;
    // Opens the levels from the outside in; the innermost has no children list. Two levels give
    // {"name": "L", "children": [{"name": "L" here, then } and ]} from the lines below. The count
    // must be at least 1, as 0 would leave a lone brace. Loops are used instead of recursion, so a
    // depth of 100000 costs no stack.
    for (int i = 0; i < levels; ++i) text += i + 1 < levels ? R"({"name": "L", "children": [)" : R"({"name": "L")";
    text += "}";
    for (int i = 0; i + 1 < levels; ++i) text += "]}";
    return text;
}

// Gives an empty string when times is 0 or less.
std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Scene data nested deeper than the engine walks it is refused with one line naming the file and
// where: objects past 256 levels with their path, any JSON past 1024 levels of arrays and objects
// with its line and column, before anything copies, prints or builds it. Data just within the
// bounds loads.
TEST(SceneNesting, DataNestedPastTheBoundsIsRefusedNamingWhere) {
    struct Case {
        const char* what;
        std::string scene;
        std::string expected;  // in the one error line; empty when the scene loads
    };
    // 255 names followed by a slash and one without make 256 names, one per level.
    const std::string deepest = "/" + repeated("L/", 255) + "L";  // the path of an object at level 256
    const std::vector<Case> cases = {
        {"objects 256 deep", R"({"objects": [)" + nestedObjects(256) + "]}", ""},
        {"objects 257 deep", R"({"objects": [)" + nestedObjects(257) + "]}",
         "Deep.json: " + deepest + ": children: objects nest at most 256 levels deep"},
        {"objects 100000 deep", R"({"objects": [)" + nestedObjects(100000) + "]}",
         "Deep.json: arrays and objects nested deeper than 1024 levels at line 1, column "},
        {"a field value 1024 deep",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "value": )" + repeated("[", 1019) +
             repeated("]", 1019) + "}]}]}",
         "Deep.json: /A: Recorder.value: expected an integer"},
        {"a field value 100000 deep",
         "{\"objects\": [\n{\"name\": \"A\", \"components\": [{\"type\": \"Recorder\", \"value\": " +
             repeated("[", 100000) + repeated("]", 100000) + "}]}]}",
         "Deep.json: arrays and objects nested deeper than 1024 levels at line 2, column 1079"},
        // Brackets inside strings are text, and an escaped quote does not end one.
        {"brackets in strings",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "tag": "\")" + repeated("[{", 2000) +
             R"("}]}]})",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the error counts below start from zero.
        engine::LogCapture log;
        DataDir data;
        data.scenes({{"Start", sceneWith("start")}, {"Deep", c.scene}});
        World world(engine::WorldOptions{data.path(), nullptr, true});
        world.loadBuildList();
        world.loadScene("Start");
        world.step(kDt);
        world.loadScene("Deep");
        world.step(kDt);
        world.step(kDt);
        if (c.expected.empty()) {
            EXPECT_EQ(world.activeSceneName(), "Deep");
            EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
            continue;
        }
        EXPECT_EQ(world.activeSceneName(), "Start");
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        // An empty log gives an empty string, so a missing line fails the check below instead of
        // reading past the end.
        const std::string last = log.lines().empty() ? std::string() : log.lines().back().text;
        // Only the start of the message is printed, as data this deep could make it very long.
        EXPECT_NE(last.find(c.expected), std::string::npos) << last.substr(0, 2000);
    }
}

// A template is held to the same bounds, and so is the build list; each refusal names the file.
TEST(SceneNesting, TemplatesAndTheBuildListNestedPastTheBoundsAreRefused) {
    engine::LogCapture log;
    DataDir data;
    data.scenes({{"Start", sceneWith("start")}});
    // 300 objects make 599 JSON levels, 600 with the outer object. That is within the general
    // bound, so the object bound must catch it; the 50000 of the next file break the general one
    // first.
    data.write("templates/Deep.json", R"({"object": )" + nestedObjects(300) + "}");
    data.write("templates/Deeper.json", R"({"object": )" + nestedObjects(50000) + "}");
    World world(engine::WorldOptions{data.path(), nullptr, true});
    world.loadBuildList();
    const std::pair<const char*, std::string> templates[] = {
        {"templates/Deep.json", "Deep.json: /" + repeated("L/", 255) + "L: children: objects nest at most 256"},
        {"templates/Deeper.json", "Deeper.json: arrays and objects nested deeper than 1024 levels"}};
    for (const auto& [path, expected] : templates) {
        try {
            // Called directly, a template load throws to its caller, where a scene load would
            // write the refusal to the log.
            world.loadTemplate(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << std::string(e.what()).substr(0, 2000);
        }
    }
    // Overwrites the good list that this world has already read. The depth sits in the app part,
    // which shows that the bound covers the whole document and not only its scenes.
    data.write("build.json", R"({"scenes": [{"name": "Start", "file": "scenes/Start.json"}], "app": )" +
                                 repeated("[", 5000) + repeated("]", 5000) + "}");
    try {
        world.loadBuildList();
        ADD_FAILURE() << "the build list was read";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("build.json: arrays and objects nested deeper than 1024 levels at line 1"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SceneTemplates, ATemplateLoadsOnceAndItsCopiesAreLive) {
    engine::LogCapture log;
    DataDir data;
    // A reference inside a template starts from the template's own root, so /Enemy/Eye means the
    // child in this file and not an object of the scene.
    data.write("templates/Enemy.json",
               R"({"object": {"name": "Enemy", "components": [{"type": "Recorder", "tag": "enemy", "other": "/Enemy/Eye"}],
                   "children": [{"name": "Eye"}]}})");
    data.scenes({{"Start", R"({"objects": [{"name": "Spawner", "components": [{"type": "Recorder", "tag": "spawner",
                              "other": {"template": "templates/Enemy.json"}}]}]})"}});
    World world(engine::WorldOptions{data.path(), nullptr, true});
    world.loadBuildList();
    world.loadScene(0);
    // The scene is only requested so far; it is built in the step below, so the journal then holds
    // everything that building it caused.
    journal().clear();
    world.step(kDt);
    auto* spawner = world.findFirst<Recorder>();
    ASSERT_NE(spawner, nullptr);
    engine::Object* templ = spawner->other.get();
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->activeInTree());  // a template never runs
    // The field holds the template as an object, but its components were not started.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "enemy:create"), 0);
    // The quaternion takes w first, so this is no rotation.
    engine::Object* copy = world.clone(*templ, glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
    // Cloning creates the copy's components within the call, with no step needed.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "enemy:create"), 1);
    // The reference was moved to the copy's own child. Had it been copied as it was, the copy
    // would point at the Eye of the template, which is not live.
    EXPECT_EQ(copy->get<Recorder>()->other.get(), copy->child("Eye"));
    // The same path gives the same object again, so the file is not built a second time and
    // references to the template stay equal.
    EXPECT_EQ(world.loadTemplate("templates/Enemy.json"), templ);
}

// A template is a file under data/ as an asset is: an absolute path or one through ".." is refused
// even when it names a good template elsewhere.
TEST(SceneTemplates, PathsThatLeaveTheDataFolderAreRefused) {
    engine::LogCapture log;
    // Two folders side by side in the temporary directory, which is what lets a path of one step
    // up and the other's name reach the second.
    DataDir data, outside;
    // A well-formed template that would load from inside the data folder, so its place is the only
    // reason to refuse it.
    outside.write("templates/Spy.json", R"({"object": {"name": "Spy", "components": [{"type": "Recorder", "tag": "spy"}]}})");
    const std::string away = outside.path().filename().string();
    // The same file by three ways: its absolute path, one step up from the data folder, and down
    // into templates first and then two steps up.
    const std::string paths[] = {(outside.path() / "templates/Spy.json").string(), "../" + away + "/templates/Spy.json",
                                 "templates/../../" + away + "/templates/Spy.json"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Written anew for each path, before the world of this round reads the list.
        data.scenes({{"Start", sceneWith("start")},
                     {"Bad", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": {"template": ")" +
                                 path + R"("}}]}]})"}});
        World world(engine::WorldOptions{data.path(), nullptr, true});
        world.loadBuildList();
        try {
            // Refused here by an exception, and below by a log line when the same path comes in
            // through a component's field.
            world.loadTemplate(path);
            ADD_FAILURE() << "loaded";
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find("must name a file under data/"), std::string::npos) << e.what();
        }
        world.loadScene("Start");
        world.step(kDt);
        world.loadScene("Bad");
        world.step(kDt);
        // The bad reference refuses the whole scene, so Start is still the active one.
        EXPECT_EQ(world.activeSceneName(), "Start");
        EXPECT_TRUE(log.contains("must name a file under data/"));
    }
}

}  // namespace
