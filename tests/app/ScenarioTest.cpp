// The scenario language run against a small game: passing runs, each kind of FAIL line, and restart.

#include "app/Scenario.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "ScenarioFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "services/Analytics.h"

namespace {

using apptest::GameFolder;

// What one run left behind: the status returned by `run` and the text the scenario wrote to its
// stream, taken after the scenario object is gone.
struct Outcome {
    int status;
    std::string output;
    // Works on a copy, so `output` stays whole for the failure messages. Trailing newlines go
    // first, otherwise the result would be the empty piece after the last one: "a\nb\n" gives "b",
    // text without an inner newline comes back as it is, and empty output gives "".
    std::string lastLine() const {
        std::string text = output;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        auto nl = text.rfind('\n');
        return nl == std::string::npos ? text : text.substr(nl + 1);
    }
};

// GoogleTest builds a new fixture object for each test, so tests never share a folder or a store.
// Runs within one test do share `folder`: a later run meets the files and prefs an earlier one
// wrote.
class ScenarioTest : public ::testing::Test {
protected:
    // Built anew for each run, so a test has to set `quiet` or change the folder's files before it
    // calls `run`.
    app::ScenarioOptions options() const {
        app::ScenarioOptions o;
        o.dataDir = folder.data();
        o.saveDir = folder.save();
        o.quiet = quiet;
        return o;
    }
    // Runs the text in a scenario of its own; `inspect` sees the scenario before it ends.
    Outcome run(const std::string& text, const std::function<void(app::Scenario&)>& inspect = {}) {
        // Declared outside the inner block because the scenario is handed this stream and must be
        // destroyed before it.
        std::ostringstream out;
        int status;
        {
            // The inner block ends the scenario before `out` is read. Whatever the scenario prints
            // or saves while it ends is therefore in the returned output and on disk when the test
            // looks.
            app::Scenario scenario(options(), out);
            status = scenario.run(text);
            // Called whatever the status is, so a test can also look at the world of a failed run.
            // An `inspect` that dereferences `world()` needs a script that got as far as launching
            // the app.
            if (inspect) inspect(scenario);
        }
        // The braces fill `Outcome` by position, status first, so its two fields must keep their
        // order.
        return {status, out.str()};
    }

    // As a member it outlives each scenario made in `run`, and it stays in place after `run`
    // returns for tests that read saved files.
    GameFolder folder;
    bool quiet = false;
};

// The timeline: the scenario's lines and what the game did, each with the simulated time, in order (the
// timer rings in frame 121, counting the launch frame).
TEST_F(ScenarioTest, TheTimelineTellsWhatHappensInOrder) {
    // The script has one `expect`, but the summary counts two, because a fulfilled `until` counts
    // as an expect too. The `set-pref` line comes before the launch and so has blanks where the
    // others show a time.
    Outcome r = run("set-pref int level 3\nlaunch\ncall ScnProbe.Say hello\ncall ScnProbe.Fire\n"
                    "until event timer_rang within 3\nexpect scene First\n");
    // Stops here on a failed run; searching its cut-off output would only add misleading messages.
    ASSERT_EQ(r.status, 0) << r.output;
    // The times are frame counts over 60, rounded to two places: the launch frame ends at 1/60 =
    // 0.0167, shown as 0.02, and frame 121 at 121/60 = 2.0167, shown as 2.02. `call` and `expect`
    // lines run no frames, so the time stands still between them.
    const std::vector<std::string> lines = {
        "          >       set-pref int level 3\n",
        "   0.02 s  scene   First\n",
        "   0.02 s  >       call ScnProbe.Say hello\n",
        "   0.02 s  info    probe says hello\n",
        "   0.02 s  event   fired  count=0  word=root\n",
        "   2.02 s  info    timer rang\n",
        "   2.02 s  event   timer_rang\n",
        "   2.02 s  >       expect scene First\n",
        "ok: 2 expects\n",
    };
    // Each search starts where the previous match ended. That enforces the order and stops one
    // piece of output from matching two entries, while other lines may still stand in between.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        std::size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << r.output;
        at = found + line.size();
    }
}

TEST_F(ScenarioTest, QuietPrintsOnlyTheResult) {
    // Must come before `run`, which reads it through `options()`.
    quiet = true;
    // Chosen to cause command echoes, a log line and an event, each of which would show up in the
    // exact comparisons below if quiet let it through.
    const std::string text = "launch\ncall ScnProbe.Say hello\ncall ScnProbe.Fire\nrun 1\nexpect event fired\n";
    Outcome ok = run(text);
    EXPECT_EQ(ok.status, 0);
    // Compares the whole output rather than `lastLine()`, since the point is that nothing else was
    // printed.
    EXPECT_EQ(ok.output, "ok: 1 expects\n");
    Outcome failed = run(text + "expect scene Second\n");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output, "FAIL 6: expect scene Second: the active scene is \"First\"\n");
}

TEST_F(ScenarioTest, PassingRunOfEveryExpectKind) {
    // Order matters in this script. The prefs part runs before `launch`, because it needs only the
    // store. 0.50001 and 0.25004 check that floats match within a small tolerance. `mark` hides
    // the earlier "probe says" line from `no-log`. `no-event timer_rang` holds because no frame
    // has run since the launch; the first `until` is what lets time pass. `Hide` comes last since
    // it takes the child's probe out of reach of class selectors, though its path still finds the
    // inactive object.
    const std::string text = R"(# a comment line, then an empty one

set-pref string name "Night Owl"
set-pref float volume 0.5
set-pref int level 3
delete-pref level
expect pref name "Night Owl"
expect pref volume 0.50001
expect no-pref level
launch
expect scene First
expect active ScnProbe
expect active First:/Root/Child       # comments may follow a command
expect inactive First:/Root/Hidden
expect inactive ScnProbe.items[1]
expect inactive ScnProbe.popups[0].panel
expect active ScnProbe.target
expect absent First:/Root/Nope
expect absent ScnProbe[word=nobody]
expect field ScnProbe[word=child].count 5
expect field ScnProbe[word="child"].count 5
expect field ScnProbe.popups[0].weight 2
expect field ScnProbe.mood Calm
expect field ScnProbe.mood 0
expect field ScnProbe.target First:/Root/Child
set ScnProbe.mood Scared
expect field ScnProbe.mood 1
set ScnProbe.amount 0.25
expect field ScnProbe.amount 0.25004
set ScnProbe.target First:/Root/Hidden
expect inactive ScnProbe.target
set ScnProbe.popups[0].weight 9
expect field ScnProbe.popups[0].weight 9
call ScnProbe.Add 3
expect field ScnProbe.count 3
call ScnProbe.SetAmount 2
expect field ScnProbe.amount 2.0
call ScnProbe.Say "hi \"there\""
expect log "probe says hi \"there\""
call ScnProbe.Shout loud
expect log "shout loud"
mark
expect no-log "probe says"
expect no-event fired
call ScnProbe.Fire
expect event fired
expect event fired count=1
expect no-event timer_rang
expect timescale 1
until event timer_rang within 3
expect log "timer rang"
until field ScnTimer.rang true
call ScnProbe.Hide
expect inactive First:/Root/Child
expect absent ScnProbe[word=child]
)";
    Outcome r = run(text);
    EXPECT_EQ(r.status, 0) << r.output;
    // 35 `expect` lines and 2 `until` lines. Adding or removing either kind in the script changes
    // this number, which guards against lines being skipped unnoticed.
    EXPECT_EQ(r.lastLine(), "ok: 37 expects");
    EXPECT_NE(r.output.find("info    probe says hi \"there\""), std::string::npos) << "the log is printed as it goes";
}

TEST_F(ScenarioTest, ButtonsSlidersAndTexts) {
    // Objects are named both by path and by bare class name, and both forms must reach the same
    // button, slider and text: the second click takes the count from 1 to 2. Sliding to 3 leaves
    // the value at 1, so a value beyond the slider's range is held at its end instead of failing
    // the line.
    const std::string text = R"(launch
click First:/Canvas/Go
expect field ScnProbe.count 1
click Button
expect field ScnProbe.count 2
slide First:/Canvas/Volume 0.75
expect field ScnProbe.amount 0.75
expect field Slider.value 0.75
slide Slider 3
expect field Slider.value 1
expect text First:/Canvas/Label "Hello"
expect text Text Hello
set Text.text "Good night"
expect text Text "Good night"
)";
    Outcome r = run(text);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "ok: 8 expects");
}

TEST_F(ScenarioTest, AnalyticsEventsCarryTheirParametersToTheFile) {
    // Sets the count to 4 first so that the parameter in the file can't be confused with a default
    // of 0.
    Outcome r = run("launch\nset ScnProbe.count 4\ncall ScnProbe.Fire\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // Opened only after `run` has returned, when the scenario has ended and its file is complete.
    // The name is fixed by what the game writes in the save folder.
    std::ifstream in(folder.save() / "analytics.jsonl");
    std::string line;
    // Only the first line is read: `fired` has to be the first event of the run, so a launch that
    // logged an event of its own would fail the test.
    std::getline(in, line);
    // An exact text comparison, so it also fixes the order of the keys and that the count is
    // written as a number, not as a string.
    EXPECT_EQ(line, R"({"event":"fired","params":{"count":4,"word":"root"}})");
}

TEST_F(ScenarioTest, TimeAdvancesByWholeFixedFrames) {
    run("launch\nrun 1\nframes 10\nrun 0.5\n", [](app::Scenario& s) {
        // The launch frame, sixty for a second, ten, then thirty for half a second.
        EXPECT_EQ(s.world()->time().frame, 1u + 60u + 10u + 30u);
        // 1 + 60 + 10 + 30 = 101 frames of 1/60 s each. The launch frame takes up time like any
        // other.
        EXPECT_NEAR(s.world()->time().realSinceStart, 101.0 / 60.0, 1e-9);
    });
}

TEST_F(ScenarioTest, InputPlacePauseAndClockReachTheWorld) {
    // The `frames 1` after `press` and after `release` and `axis` is needed: the probe takes over
    // the input while a frame runs, so an expect directly after the input line would still see the
    // old fields. `place` is used in both its forms, with three numbers and with `at` plus another
    // object, so the clock must end up where the child was just put.
    const std::string text = R"(launch
press Jump
frames 1
expect field ScnProbe.jumping true
release Jump
axis Horizontal 0.5
frames 1
expect field ScnProbe.jumping false
expect field ScnProbe.horizontal 0.5
place First:/Root/Child 4 5 6
place First:/Clock at First:/Root/Child
pause
expect log "probe heard pause"
resume
expect log "probe heard resume"
clock 2
)";
    // A run's wall clock starts at one fixed moment, the same every run.
    const engine::DateTime before{2026, 1, 1, 12, 0, 0};
    // The lambda captures by reference, which is fine because `run` calls it before returning.
    Outcome r = run(text, [&](app::Scenario& s) {
        engine::World& w = *s.world();
        engine::Object* child = w.findScene("First")->findPath("/Root/Child");
        engine::Object* clock = w.findScene("First")->findPath("/Clock");
        EXPECT_EQ(child->position(), glm::vec3(4, 5, 6));
        EXPECT_EQ(clock->position(), glm::vec3(4, 5, 6));
        // Ticks are tenths of a microsecond, so dividing by 1e7 gives seconds and by 3600 hours: 2
        // h is 72,000,000,000 ticks.
        double movedHours = static_cast<double>(w.service<engine::WallClock>().now().ticks() - before.ticks()) / 1e7 / 3600.0;
        // The tolerance of 0.05 h is three minutes, far more than the few frames of this script
        // could add.
        EXPECT_NEAR(movedHours, 2.0, 0.05);
    });
    EXPECT_EQ(r.status, 0) << r.output;
    // Going to the background saves the store.
    EXPECT_TRUE(std::filesystem::exists(folder.save() / "prefs.json"));
}

// An absurd clock move is an error line in the log, not a failed or broken run.
TEST_F(ScenarioTest, AnAbsurdClockMoveIsLoggedAndTheRunGoesOn) {
    // The three moves go far forward, far back, then two ordinary hours on. The `Add` after them
    // shows that the world still takes commands.
    const std::string text = R"(launch
clock 1e12
expect log "wall clock"
clock -1e300
clock 2
call ScnProbe.Add 3
expect field ScnProbe.count 3
)";
    Outcome r = run(text, [&](app::Scenario& s) {
        // Year 0001 shows that the huge backward move stopped at the earliest date the clock can
        // hold and was not ignored, and that the 2 hours added afterwards still fall in that first
        // year.
        EXPECT_EQ(s.world()->service<engine::WallClock>().now().text().substr(0, 4), "0001");
    });
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "ok: 2 expects");
}

TEST_F(ScenarioTest, RestartKeepsTheStoreAndStartsAFreshWorld) {
    // `CountVisit` raises the stored 1 to 2, which must survive the restart, while the 5 added to
    // the probe's own count must not. `restart` names no scene and has to come back in Second, the
    // one launched. The `mark` stands before `Say before`, so the final `no-log` passes only if
    // the restart itself starts a new stretch of log.
    const std::string text = R"(set-pref int visits 1
launch Second
call ScnProbe.CountVisit
call ScnProbe.Add 5
mark
call ScnProbe.Say before
restart
expect scene Second
expect pref visits 2
expect field ScnProbe.count 0
expect no-log "probe says before"
call ScnProbe.CountVisit
)";
    Outcome r = run(text);
    EXPECT_EQ(r.status, 0) << r.output;
    // The store was written when the app ended, and a new run in the same folder finds it.
    EXPECT_EQ(engine::Prefs::inFolder(folder.save())->readInt("visits"), 3);
}

TEST_F(ScenarioTest, PrefsBeforeLaunchReachTheGame) {
    // 41 becomes 42 only if the game reads the very store that `set-pref` wrote to before there
    // was an app.
    Outcome r = run("set-pref int visits 41\nlaunch\ncall ScnProbe.CountVisit\nexpect pref visits 42\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ScenarioTest, FieldPathsGoThroughIndicesAndComponentReferences) {
    // Paths are used both as targets and as conditions in brackets. The two probes differ in their
    // first popup's weight, 7 on the child and 2 on the root, which is how the first line picks
    // the child's. An object reference can be compared by its object's name, as with `Hidden`. The
    // `until` allows 1 s, less than the timer's starting delay of 2 s, so it passes only if the
    // 0.5 set through the reference reached the timer itself.
    const std::string text = R"(launch
expect field ScnProbe[popups[0].weight=7].word child
expect field ScnProbe[popups[0].panel=Hidden].word root
expect field ScnProbe.timer.delay 2
set ScnProbe.timer.delay 0.5
expect field ScnTimer.delay 0.5
expect field ScnProbe[timer.delay=0.5].word root
expect active ScnProbe.timer
until field ScnProbe.timer.rang true within 1
)";
    Outcome r = run(text);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "ok: 7 expects");
}

TEST_F(ScenarioTest, CallPassesObjectsBySelectorAndEnumerationsByNameOrNumber) {
    // `Aim` takes a reference to an object, and each call offers it in another form: a path, a
    // component class (which gives the object it sits on, here /Clock), a list entry, and `null`.
    // After `null` the reference is empty, so the selector finds nothing and `absent` holds.
    const std::string text = R"(launch
call ScnProbe.Aim First:/Root/Hidden
expect field ScnProbe.target First:/Root/Hidden
call ScnProbe.Aim ScnTimer
expect field ScnProbe.target First:/Clock
call ScnProbe.Aim ScnProbe.items[0]
expect field ScnProbe.target First:/Root/Child
call ScnProbe.Aim null
expect absent ScnProbe.target
call ScnProbe.SetMood Scared
expect field ScnProbe.mood Scared
call ScnProbe.SetMood 0
expect field ScnProbe.mood Calm
)";
    Outcome r = run(text);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "ok: 6 expects");
}

TEST_F(ScenarioTest, PlaceWarpsACharacterDroppingItsQueuedMove) {
    // Looks the walker up by path in each run, because each run builds its own world and a pointer
    // kept from the first would dangle.
    auto walkerAt = [](app::Scenario& s) { return s.world()->findScene("First")->findPath("/Walker")->position(); };
    // The queued move applies in the next physics step: one frame at 60 units a second.
    run("launch\ncall ScnWalker.Step 60\nframes 1\n",
        [&](app::Scenario& s) { EXPECT_EQ(walkerAt(s), glm::vec3(1, 0, 0)); });
    // The place comes after the step is queued and before the frame that would apply it. Had the
    // queued move survived, the walker would end at (1, 0, 5) instead of (0, 0, 5).
    run("launch\ncall ScnWalker.Step 60\nplace First:/Walker 0 0 5\nframes 1\n",
        [&](app::Scenario& s) { EXPECT_EQ(walkerAt(s), glm::vec3(0, 0, 5)); });
}

TEST_F(ScenarioTest, QuitSavesTheStoreAndEndsTheRunThere) {
    const std::string text = R"(set-pref int visits 1
launch
call ScnProbe.CountVisit
expect pref visits 2
call ScnProbe.Quit
call ScnProbe.Shout after
expect scene Second
)";
    // `inspect` runs while the scenario still exists, so a save made only at its end would come
    // too late for this check.
    Outcome r = run(text, [&](app::Scenario&) {
        // Written by the quit itself, before the scenario ends.
        EXPECT_EQ(engine::Prefs::inFolder(folder.save())->readInt("visits"), 2);
    });
    EXPECT_EQ(r.status, 0) << r.output;
    // One, not two: the expect after the quit is neither run nor counted, and a quit by the app
    // ends the run as a success.
    EXPECT_EQ(r.lastLine(), "ok: 1 expects");
    EXPECT_NE(r.output.find("the app quit at line 5"), std::string::npos) << r.output;
    // The log text has a small "s", so this search finds only what `Shout` logs and not an echo of
    // its `call` line.
    EXPECT_EQ(r.output.find("shout after"), std::string::npos) << r.output;
}

TEST_F(ScenarioTest, QuitDuringFramesStopsAtThatFrame) {
    // The timer rings and quits at 2 s of scaled time: frame 121 counting the launch frame.
    Outcome r = run("launch\nset ScnTimer.quits true\nrun 10\nexpect scene Second\n", [](app::Scenario& s) {
        EXPECT_EQ(s.world()->time().frame, 121u);
    });
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "ok: 0 expects");
    EXPECT_NE(r.output.find("the app quit at line 3"), std::string::npos) << r.output;
}

// A scene that is listed but cannot be read is reported as that, with its file and what is wrong,
// not as a scene missing from the build list.
TEST_F(ScenarioTest, ALaunchOfAListedSceneThatCannotBeReadSaysWhatIsWrongWithWhichFile) {
    // Kept as a string because the same path is used to break the file and to build the expected
    // messages, which show it in full.
    const std::string file = (folder.data() / "scenes/Second.json").string();
    // Only the scene's file goes; the build list still names Second, so this differs from the
    // `LaunchUnknownScene` case.
    std::filesystem::remove(file);
    Outcome missing = run("launch Second\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.lastLine(), "FAIL 1: launch Second: the scene \"Second\" could not be loaded: " + file + ": no such file")
        << missing.output;
    // Puts a folder exactly where the scene file was, which makes the path exist yet not be
    // readable as a file. It works only because the file was removed above.
    std::filesystem::create_directory(file);
    Outcome folderFile = run("launch Second\n");
    EXPECT_EQ(folderFile.lastLine(),
              "FAIL 1: launch Second: the scene \"Second\" could not be loaded: " + file + ": a folder, not a file")
        << folderFile.output;
}

// One row of the table below: the test's name, the script without a final newline, and the whole
// last line expected. The pointers refer to string literals, which live as long as the program, so
// copying a row is cheap and valid.
struct FailCase {
    const char* name;
    const char* text;
    const char* failLine;
};

// Test names in listings show the case, not its bytes.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// Takes `run` and the folder from `ScenarioTest` and the row from GoogleTest, so each row becomes
// a test with a folder of its own.
class ScenarioFailTest : public ScenarioTest, public ::testing::WithParamInterface<FailCase> {};

// Every case is followed by a line that would log "sentinel": the run must stop before it.
TEST_P(ScenarioFailTest, PrintsTheFailLineAndStops) {
    const FailCase& c = GetParam();
    // The leading newline ends the case's last line. Being appended at the end, the sentinel
    // leaves the line numbers in the expected FAIL lines as they are.
    Outcome r = run(std::string(c.text) + "\ncall ScnProbe.Shout sentinel\n");
    EXPECT_EQ(r.status, 1);
    // The FAIL line must be the last one, so nothing may be printed after it, not even while the
    // scenario ends.
    EXPECT_EQ(r.lastLine(), c.failLine) << r.output;
    EXPECT_EQ(r.output.find("shout sentinel"), std::string::npos) << r.output;
    // A failed run prints no summary, however many expects passed before the failure.
    EXPECT_EQ(r.output.find("ok:"), std::string::npos);
}

const FailCase kFailCases[] = {
    {"UnknownWord", "launch\nfly away", "FAIL 2: fly away: unknown command \"fly\""},
    {"AdsUnknownFormat", "ads first poster fill",
     "FAIL 1: ads first poster fill: the format is banner, interstitial, rewarded, rewarded-interstitial, app-open or native, found \"poster\""},
    {"AdsUnknownOption", "ads second rewarded nofill speed=2",
     "FAIL 1: ads second rewarded nofill speed=2: unknown option \"speed=2\" (latency=S, show=complete|skip|fail, duration=S, close=viewer|person)"},
    {"AdsBadClose", "ads first rewarded fill close=nobody",
     "FAIL 1: ads first rewarded fill close=nobody: close is viewer or person, found \"nobody\""},
    {"AdsCountDiffers", "launch\nexpect ads first banner shows=1", "FAIL 2: expect ads first banner shows=1: 0 shows since the mark"},
    {"LoadUnknownScene", "launch\nload Attic", "FAIL 2: load Attic: no scene \"Attic\" in the build list"},
    {"QuotedCommandWord", "\"launch\"", "FAIL 1: \"launch\": unknown command \"launch\""},
    {"TooFewArguments", "launch\nframes", "FAIL 2: frames: wrong arguments, expected: frames N"},
    {"TooManyArguments", "launch extra words", "FAIL 1: launch extra words: wrong arguments, expected: launch [SCENE]"},
    {"WrongKindOfArgument", "launch\nframes many", "FAIL 2: frames many: N must be a whole number, found \"many\""},
    {"NegativeRun", "launch\nrun -1", "FAIL 2: run -1: SECONDS must not be negative"},
    {"UnknownCondition", "launch\nexpect colour red", "FAIL 2: expect colour red: unknown condition \"colour\""},
    {"ConditionArguments", "launch\nexpect text First:/Root", "FAIL 2: expect text First:/Root: wrong arguments, expected: expect text SELECTOR \"TEXT\""},
    {"BadCount", "launch\nexpect event x count=lots", "FAIL 2: expect event x count=lots: count must be a whole number, found \"lots\""},
    {"UnclosedQuote", "launch\n\nexpect log \"oops", "FAIL 3: expect log \"oops: a quoted string is not closed"},
    {"BadPrefType", "set-pref long a 1", "FAIL 1: set-pref long a 1: the type is int, float or string, found \"long\""},
    {"BadPrefValue", "set-pref int a 1.5", "FAIL 1: set-pref int a 1.5: an int value must be a whole number in range, found \"1.5\""},
    {"NeedsTheApp", "frames 1", "FAIL 1: frames 1: the app is not running (launch it first)"},
    {"LaunchTwice", "launch\nlaunch", "FAIL 2: launch: the app is already running (restart ends it and launches again)"},
    {"LaunchUnknownScene", "launch Nowhere", "FAIL 1: launch Nowhere: no scene \"Nowhere\" in the build list"},
    {"ObjectNotFound", "launch\nplace First:/Nope 1 2 3", "FAIL 2: place First:/Nope 1 2 3: found nothing: no object /Nope in scene \"First\""},
    {"SceneNotLoaded", "launch\nplace Second:/Other 1 2 3", "FAIL 2: place Second:/Other 1 2 3: found nothing: no loaded scene \"Second\" (active: \"First\")"},
    {"NoLiveComponent", "launch\ncall ScnProbe.Hide\ncall ScnProbe.Hide\ncall ScnProbe.Hide", "FAIL 3: call ScnProbe.Hide: no live ScnProbe"},
    {"WhereFindsNothing", "launch\nset ScnProbe[word=zzz].count 1", "FAIL 2: set ScnProbe[word=zzz].count 1: found nothing: no live ScnProbe with word = \"zzz\""},
    {"IndexPastTheEnd", "launch\nplace ScnProbe.items[2] 0 0 0", "FAIL 2: place ScnProbe.items[2] 0 0 0: found nothing: ScnProbe.items has 2 entries, no [2]"},
    {"UnknownClass", "launch\nexpect active Ghost", "FAIL 2: expect active Ghost: no component class \"Ghost\""},
    {"UnknownField", "launch\nexpect field ScnProbe.nope 1", "FAIL 2: expect field ScnProbe.nope 1: ScnProbe.nope: ScnProbe has no field \"nope\""},
    {"NotAList", "launch\nexpect field ScnProbe.count[0] 1", "FAIL 2: expect field ScnProbe.count[0] 1: ScnProbe.count[0]: ScnProbe.count is not a list (it holds int)"},
    {"NotAReference", "launch\nexpect active ScnProbe.count", "FAIL 2: expect active ScnProbe.count: \"ScnProbe.count\" is not a reference to an object (it holds int)"},
    {"EmptyComponentReference", "launch\nexpect field ScnProbe[word=child].timer.delay 2", "FAIL 2: expect field ScnProbe[word=child].timer.delay 2: found nothing: ScnProbe.timer is empty or its component is gone"},
    {"UnknownFieldBehindReference", "launch\nexpect field ScnProbe.timer.nope 1", "FAIL 2: expect field ScnProbe.timer.nope 1: ScnProbe.timer.nope: ScnTimer has no field \"nope\""},
    {"PathThroughObjectReference", "launch\nset ScnProbe.target.word x", "FAIL 2: set ScnProbe.target.word x: ScnProbe.target.word: ScnProbe.target has no fields (it holds reference to an object)"},
    {"ObjectArgumentFindsNothing", "launch\ncall ScnProbe.Aim First:/Nope", "FAIL 2: call ScnProbe.Aim First:/Nope: argument 1: found nothing: no object /Nope in scene \"First\""},
    {"BadEnumArgument", "launch\ncall ScnProbe.SetMood Angry", "FAIL 2: call ScnProbe.SetMood Angry: no ScnProbe.SetMood takes (string)"},
    {"UnknownMethod", "launch\ncall ScnProbe.Fly", "FAIL 2: call ScnProbe.Fly: ScnProbe has no method \"Fly\""},
    {"WrongMethodArguments", "launch\ncall ScnProbe.Add word", "FAIL 2: call ScnProbe.Add word: no ScnProbe.Add takes (string)"},
    {"BadFieldValue", "launch\nset ScnProbe.count 1.5", "FAIL 2: set ScnProbe.count 1.5: cannot set it: expected an integer, found 1.5"},
    {"BadEnumValue", "launch\nset ScnProbe.mood Angry", "FAIL 2: set ScnProbe.mood Angry: cannot set it: \"Angry\" is not a value of ScnMood"},
    {"ClickLocked", "launch\nclick First:/Canvas/Locked", "FAIL 2: click First:/Canvas/Locked: the button on First:/Canvas/Locked is not interactable"},
    {"ClickHidden", "launch\nclick First:/Canvas/Off", "FAIL 2: click First:/Canvas/Off: First:/Canvas/Off is inactive"},
    {"ClickNoButton", "launch\nclick First:/Root", "FAIL 2: click First:/Root: First:/Root has no Button"},
    {"WhereNoRect", "launch\nwhere First:/Root", "FAIL 2: where First:/Root: First:/Root has no RectArea"},
    {"SlideNoNumber", "launch\nslide Slider loud", "FAIL 2: slide Slider loud: VALUE must be a number, found \"loud\""},
    {"FailedText", "launch\nexpect text Text \"Bye\"", "FAIL 2: expect text Text \"Bye\": the text is \"Hello\""},
    {"TextOnNoText", "launch\nexpect text First:/Root x", "FAIL 2: expect text First:/Root x: First:/Root has no Text"},
    {"FailedFieldExpect", "launch\n# a comment\n\nexpect field ScnProbe.count 2", "FAIL 4: expect field ScnProbe.count 2: the value is 0"},
    {"FailedSceneExpect", "launch\nexpect scene Second", "FAIL 2: expect scene Second: the active scene is \"First\""},
    {"FailedActiveExpect", "launch\nexpect active First:/Root/Hidden", "FAIL 2: expect active First:/Root/Hidden: First:/Root/Hidden is inactive"},
    {"FailedInactiveOnNothing", "launch\nexpect inactive ScnProbe[word=hidden]", "FAIL 2: expect inactive ScnProbe[word=hidden]: found nothing: no live ScnProbe with word = \"hidden\""},
    {"FailedAbsentExpect", "launch\nexpect absent ScnProbe.target", "FAIL 2: expect absent ScnProbe.target: found First:/Root/Child"},
    {"FailedPrefType", "set-pref string n 12\nexpect pref n 12", "FAIL 2: expect pref n 12: the store holds string \"12\""},
    {"FailedPrefMissing", "expect pref n 1", "FAIL 1: expect pref n 1: the store has no key \"n\""},
    {"FailedNoPref", "set-pref float v 0.5\nexpect no-pref v", "FAIL 2: expect no-pref v: the store holds float 0.5"},
    {"FailedTimescale", "launch\nexpect timescale 0", "FAIL 2: expect timescale 0: the time scale is 1"},
    {"FailedEventCount", "launch\ncall ScnProbe.Fire\nexpect event fired count=2", "FAIL 3: expect event fired count=2: 1 event \"fired\" since the mark (events: fired)"},
    {"FailedNoEvent", "launch\ncall ScnProbe.Fire\nexpect no-event fired", "FAIL 3: expect no-event fired: 1 event \"fired\" since the mark (events: fired)"},
    {"EventBeforeMark", "launch\ncall ScnProbe.Fire\nmark\nexpect event fired", "FAIL 4: expect event fired: 0 events \"fired\" since the mark (events: none)"},
    {"FailedLog", "launch\nmark\nexpect log \"hello\"", "FAIL 3: expect log \"hello\": 0 lines since the mark, none contains it"},
    {"FailedNoLog", "launch\ncall ScnProbe.Say hello\nexpect no-log hello", "FAIL 3: expect no-log hello: a line says \"probe says hello\""},
    {"UntilTimesOut", "launch\nuntil event never within 0.5", "FAIL 2: until event never within 0.5: not within 0.5 s: 0 events \"never\" since the mark (events: none)"},
    {"UntilDefaultsToAMinute", "launch\nuntil field ScnProbe.count 1", "FAIL 2: until field ScnProbe.count 1: not within 60 s: the value is 0"},
    {"UntilBadLineFailsAtOnce", "launch\nuntil field ScnProbe.nope 1", "FAIL 2: until field ScnProbe.nope 1: ScnProbe.nope: ScnProbe has no field \"nope\""},
};

// GoogleTest takes the row's `name` as the last part of the test name, so a new row needs a unique
// name made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(ScenarioLines, ScenarioFailTest, ::testing::ValuesIn(kFailCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ScenarioTest, UntilStopsAtTheFirstFrameTheConditionHolds) {
    // The timer rings after 2 s of scaled time: frame 121 counting the launch frame.
    run("launch\nuntil event timer_rang\n", [](app::Scenario& s) {
        // Without `within` the limit is a minute, which would be about 3600 frames; ending at 121
        // shows that the condition is checked after each frame.
        EXPECT_EQ(s.world()->time().frame, 121u);
    });
}

TEST_F(ScenarioTest, UntilGivesUpAfterItsTimeInUnscaledTime) {
    Outcome r = run("launch\ncall ScnProbe.SetAmount 0\nuntil event never within 0.5\n", [](app::Scenario& s) {
        // Half a second is 30 frames, added to the launch frame. The world can still be read here
        // although the `until` has failed.
        EXPECT_EQ(s.world()->time().frame, 1u + 30u);
    });
    EXPECT_EQ(r.status, 1);
}

TEST_F(ScenarioTest, WherePrintsTheScreenRectangleEvenWhenQuiet) {
    // A canvas made for half the 1280 x 720 screen (2 pixels a unit); the panel's scale of 2 doubles
    // its child's offset and size.
    folder.write("data/scenes/Second.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}], "children": [
        {"name": "Panel", "scale": [2, 2, 1], "components": [{"type": "RectArea", "anchoredPosition": [100, 50]}],
         "children": [{"name": "Go", "components": [
           {"type": "RectArea", "anchoredPosition": [10, -20], "size": [30, 40]}]}]}]}]})");
    // The `where` line has to appear in spite of this, as it is an answer the script asked for and
    // not part of the running timeline.
    quiet = true;
    Outcome r = run("launch Second\nwhere Second:/Canvas/Panel/Go\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // From the screen's centre at 640, 360: the panel's offset (100, 50) times 2 is (200, 100),
    // and the child's (10, -20) times the panel's 2 and the canvas's 2 is (40, -80). Together
    // (240, 20) gives 880, 380, with y growing upwards. The size (30, 40) times 4 is 120 by 160.
    EXPECT_NE(r.output.find("where Second:/Canvas/Panel/Go centre 880 380 size 120 160\n"), std::string::npos)
        << r.output;
}

TEST_F(ScenarioTest, DumpShowsObjectsComponentsAndFieldValues) {
    Outcome r = run("launch\ndump\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // Each part is looked for on its own, in no order. The newline after "Root" makes sure that an
    // active object carries no "(inactive)" note. References are shown as selectors, in the form
    // the commands accept, and lists as JSON.
    for (const char* part : {"scene \"First\" (build index 0) active", "  Root\n",
                             "word=\"root\"", "count=5", "    Hidden (inactive)", "target=\"First:/Root/Child\"",
                             "popups=[{\"panel\":\"First:/Root/Hidden\",\"weight\":2}]", "  + ScnTimer delay=2"})
        EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
}

}  // namespace
