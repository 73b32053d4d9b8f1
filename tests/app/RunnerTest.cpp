// The runner's command line: options, usage errors with exit status 2, and whole runs.

#include "app/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScenarioFixture.h"
#include "engine/core/Prefs.h"
#include "engine/platform/WallClock.h"

namespace {

using apptest::GameFolder;

// Runs the whole program in-process through app::runMain and judges it as a shell would, by exit
// status, standard output and standard error, plus the files left in the save folder. A table of
// bad command lines feeds one parameterized test, while the other tests write small scenario
// scripts into a temporary GameFolder and play them. Most scripts use the fixture's scenes and
// ScnProbe; the last two tests play the game's own data.
struct Exit {
    int status;
    std::string out, err;
};

Exit runMain(std::vector<std::string> args) {
    // Done before any pointer is taken, since inserting moves the strings. After this the vector
    // stays unchanged, which keeps the pointers in argv valid through the run.
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // C programs expect argv to end in a null pointer that argc does not count, so the count
    // passed below comes from args.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = app::runMain(static_cast<int>(args.size()), argv.data());
    // A braced list is evaluated left to right, so the texts land in the order the members are
    // declared. Fetching them also ends both captures, which must happen before the next run:
    // GoogleTest allows one capture of a stream at a time.
    Exit r{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
}

// One bad command line. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; the message is a fragment to be found in standard error, not the
// full text.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside UsageCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class RunnerUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RunnerUsageTest, ExitsWithStatus2AndOneLine) {
    GameFolder folder;
    std::vector<std::string> args = GetParam().args;
    // The table is built before any folder exists, so its rows write DATA where the path of this
    // test's own folder belongs. That folder has scenes but no demo.scn, which the MissingDemo row
    // relies on.
    for (auto& a : args)
        if (a == "DATA") a = folder.data().string();
    Exit r = runMain(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // One newline means the error is a single line, with no help text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
}

// Rows sit on the edges of what is accepted: 0.000099 is just under the shortest frame time of
// 0.0001, 2025 has no 29 February, and hour 24 is one past the last. The signed rows hold numbers
// that a lenient parser would read, such as "+1" for the seconds, and must still be refused.
const UsageCase kUsageCases[] = {
    {"UnknownOption", {"--headless", "--fast"}, "game: unknown option --fast"},
    {"StrayWord", {"--headless", "play"}, "unknown option play"},
    {"MissingValue", {"--headless", "--scenario"}, "--scenario needs a value"},
    {"EmptyValue", {"--headless", "--scene", ""}, "--scene needs a value"},
    {"BadDt", {"--headless", "--dt", "fast"}, "--dt takes a frame time in seconds"},
    {"ZeroDt", {"--headless", "--dt", "0"}, "--dt takes a frame time in seconds"},
    // Frame times so short that the run would never end; the data folder has no demo, so a run that
    // took them would stop at once with another message.
    {"TinyDt", {"--headless", "--data", "DATA", "--dt", "1e-9"}, "--dt takes a frame time in seconds, from 0.0001"},
    {"VanishingDt", {"--headless", "--data", "DATA", "--dt", "1e-300"}, "--dt takes a frame time in seconds"},
    {"JustBelowShortestDt", {"--headless", "--data", "DATA", "--dt", "0.000099"}, "--dt takes a frame time in seconds"},
    {"BadSeed", {"--headless", "--seed", "-4"}, "--seed takes a whole number"},
    {"HugeSeed", {"--headless", "--seed", "99999999999"}, "--seed takes a whole number"},
    {"ClockNoDate", {"--headless", "--clock", "noon"}, "--clock takes a local date and time"},
    {"ClockNoTime", {"--headless", "--clock", "2026-01-05"}, "--clock takes a local date and time"},
    {"ClockBadMonth", {"--headless", "--clock", "2026-13-01 10:00:00"}, "--clock takes a local date and time"},
    {"ClockPastMonthEnd", {"--headless", "--clock", "2025-02-29 10:00:00"}, "--clock takes a local date and time"},
    {"ClockBadHour", {"--headless", "--clock", "2026-01-05 24:00:00"}, "--clock takes a local date and time"},
    {"ClockYearZero", {"--headless", "--clock", "0000-01-05 10:00:00"}, "--clock takes a local date and time"},
    {"ClockSigned", {"--headless", "--clock", "2026-01-05 10:00:+1"}, "--clock takes a local date and time"},
    {"WindowNoSize", {"--headless", "--window", "big"}, "--window takes a size WIDTHxHEIGHT"},
    {"WindowOneSide", {"--headless", "--window", "1280x"}, "--window takes a size WIDTHxHEIGHT"},
    {"WindowZero", {"--headless", "--window", "0x720"}, "--window takes a size WIDTHxHEIGHT"},
    {"WindowHuge", {"--headless", "--window", "1280x99999"}, "--window takes a size WIDTHxHEIGHT"},
    {"WindowSigned", {"--headless", "--window", "+720x1280"}, "--window takes a size WIDTHxHEIGHT"},
    {"MissingScenario",
     {"--headless", "--data", "DATA", "--scenario", "/nonexistent/x.scn"},
     "the scenario file /nonexistent/x.scn does not exist"},
    {"MissingDemo", {"--headless", "--data", "DATA"}, "demo.scn does not exist"},
    {"MissingData", {"--headless", "--data", "/nonexistent/data"}, "the data folder /nonexistent/data does not exist"},
};

// Names each case after its row instead of its index, so a failure or a test filter can say
// UnknownOption.
INSTANTIATE_TEST_SUITE_P(RunnerOptions, RunnerUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RunnerTest, HelpListsEveryOptionAndScenarioWord) {
    Exit r = runMain({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--headless", "--scenario FILE", "--data PATH", "--save-dir DIR", "--dt SECONDS", "--seed N", "--scene NAME",
          "--window WIDTHxHEIGHT", "--clock \"YYYY-MM-DD HH:MM:SS\"", "--quiet", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // The leading line break and two spaces, and the closing line break where there is one, tie a
    // word to a whole help line; "load NAME" could otherwise match inside a longer one. A new
    // scenario word is checked only once it is added here.
    for (const char* word :
         {"\n  set-pref int|float|string KEY VALUE\n", "\n  delete-pref KEY\n",
          "\n  ads first|second FORMAT fill|nofill [latency=S] [show=complete|skip|fail] [duration=S] [close=viewer|person]\n",
          "\n  launch [SCENE]\n", "\n  load NAME\n", "\n  restart\n", "\n  timescale VALUE\n", "\n  run SECONDS\n",
          "\n  frames N\n", "\n  call Type.Method [ARG...]\n", "\n  set Type.field VALUE\n", "\n  click SELECTOR\n",
          "\n  slide SELECTOR VALUE\n", "\n  press NAME\n", "\n  release NAME\n", "\n  axis NAME VALUE\n",
          "\n  place SELECTOR X Y Z | place SELECTOR at SELECTOR\n", "\n  pause\n", "\n  resume\n",
          "\n  clock HOURS\n", "\n  screenshot FILE\n", "\n  where SELECTOR\n", "\n  until CONDITION [within SECONDS]\n",
          "\n  mark\n", "\n  dump\n", "\n  expect scene NAME\n", "\n  expect active SELECTOR\n",
          "\n  expect inactive SELECTOR\n",
          "\n  expect absent SELECTOR\n", "\n  expect text SELECTOR \"TEXT\"\n", "\n  expect field Type.field VALUE\n",
          "\n  expect pref KEY VALUE\n", "\n  expect no-pref KEY\n", "\n  expect timescale VALUE\n",
          "\n  expect event NAME [count=N]\n", "\n  expect no-event NAME\n", "\n  expect log \"SUBSTRING\"\n",
          "\n  expect no-log \"SUBSTRING\"\n", "\n  expect ads first|second FORMAT requests=N|shows=N\n",
          "FORMAT: banner interstitial rewarded rewarded-interstitial app-open native"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word << r.out;
}

// A run that plays through ends with status 0 and the number of expects met; a failed expect gives
// status 1, as against 2 for usage errors. The number after FAIL is the line in the script, here
// the second.
TEST(RunnerTest, PlaysTheScenarioAndReportsItsResult) {
    GameFolder folder;
    auto good = folder.write("good.scn", "launch\nrun 0.5\nexpect scene First\n");
    auto bad = folder.write("bad.scn", "launch\nexpect scene Second\n");
    Exit ok = runMain({"--headless", "--data", folder.data().string(), "--scenario", good.string()});
    EXPECT_EQ(ok.status, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("ok: 1 expects"), std::string::npos) << ok.out;
    Exit failed = runMain({"--headless", "--data", folder.data().string(), "--scenario", bad.string(), "--dt", "0.02"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("FAIL 2: expect scene Second: the active scene is \"First\""), std::string::npos) << failed.out;
}

TEST(RunnerTest, AGameThatQuitsEndsTheRunWithStatus0) {
    GameFolder folder;
    auto scn = folder.write("quit.scn", "launch\ncall ScnProbe.CountVisit\ncall ScnProbe.Quit\nexpect scene Second\n");
    auto dir = folder.root() / "saves";
    Exit r = runMain({"--headless", "--data", folder.data().string(), "--scenario", scn.string(), "--save-dir",
                      dir.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the app quit at line 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ok: 0 expects"), std::string::npos) << r.out;
    // Read from the folder after the run has returned, so the visit counted before the quit must
    // have been saved.
    EXPECT_EQ(engine::Prefs::inFolder(dir)->readInt("visits"), 1);
}

TEST(RunnerTest, WithoutHeadlessItSaysItRunsHeadless) {
    // The notice goes to standard error and leaves the status at 0; giving --headless removes it.
    GameFolder folder;
    auto scn = folder.write("s.scn", "launch\n");
    Exit r = runMain({"--data", folder.data().string(), "--scenario", scn.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
    Exit quiet = runMain({"--headless", "--data", folder.data().string(), "--scenario", scn.string()});
    EXPECT_EQ(quiet.err.find("running headless"), std::string::npos) << quiet.err;
}

TEST(RunnerTest, DemoAndStartSceneComeFromTheOptions) {
    GameFolder folder;
    // With no --scenario the runner plays demo.scn from the data folder. Its launch names no
    // scene, so reaching Second instead of First, the first in the build list, shows that --scene
    // was used.
    folder.write("data/demo.scn", "launch\nexpect scene Second\n");
    Exit r = runMain({"--headless", "--data", folder.data().string(), "--scene", "Second"});
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(RunnerTest, SaveDirKeepsTheStoreBetweenRuns) {
    GameFolder folder;
    auto scn = folder.write("visit.scn", "launch\ncall ScnProbe.CountVisit\n");
    auto dir = folder.root() / "saves";
    // Each run adds one to the stored count, so the second must find the 1 left by the first to
    // end at 2.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(runMain({"--headless", "--data", folder.data().string(), "--scenario", scn.string(),
                           "--save-dir", dir.string()}).status, 0);
    EXPECT_EQ(engine::Prefs::inFolder(dir)->readInt("visits"), 2);
    // Without --save-dir every run starts from an empty store.
    auto check = folder.write("check.scn", "expect no-pref visits\n");
    EXPECT_EQ(runMain({"--headless", "--data", folder.data().string(), "--scenario", check.string()}).status, 0);
}

// A first launch on the game's own data answered yes, then a second launch with the app-open ad: the
// timeline tells each step in order; the same run with --quiet prints only its result and ends the same.
// Both start the wall clock at the same moment: the menu's chest stores a moment of it.
TEST(RunnerTest, TheTimelineOfTwoLaunchesAndTheSameRunQuiet) {
    GameFolder folder;
    // The script has two until lines and no expect, yet the result reads "ok: 2 expects": an until
    // that is met counts as one.
    auto scn = folder.write("launches.scn", R"(launch
click Startup:/Canvas/ConsentPopup/AgePage/Confirm
click Startup:/Canvas/ConsentPopup/ConsentPage/Yes
until scene MainMenu within 2
run 1
restart
until log "App open ad full screen content closed." within 8
)");
    // Separate folders make the quiet run a first launch too. In a shared one it would start from
    // the prefs of the run before, and there would be no second set of files to compare.
    const auto told = folder.root() / "told", quiet = folder.root() / "quiet";
    const std::string clock = "2026-03-14 09:26:53";
    Exit r = runMain({"--headless", "--scenario", scn.string(), "--save-dir", told.string(), "--clock", clock});
    ASSERT_EQ(r.status, 0) << r.out;
    // A selection of the output, not all of it. The time column starts again at restart: the menu
    // opens at 1.03 s, "run 1" leads to the restart at 2.03 s, and the next launch begins at 0.02
    // s. There the ad shows at 4.52 s and closes at 6.52 s, within the 8 s the script allows.
    const std::vector<std::string> lines = {
        "          >       launch\n",
        "   0.02 s  scene   Startup\n",
        "   0.02 s  shows   Startup:/Canvas/ConsentPopup\n",
        "   0.02 s  >       click Startup:/Canvas/ConsentPopup/ConsentPage/Yes\n",
        "   0.02 s  event   Splash_Scene\n",
        "   0.50 s  ad      first banner request  unit=sample-first/banner/0000  child-directed=false  rdp=1\n",
        "   0.52 s  ad      second interstitial request  unit=house_interstitial  child-directed=unspecified\n",
        "   1.00 s  info    pexal On_Banner_Ad_Loaded normal\n",
        "   1.00 s  event   ad_impression  ad_value=1500  currency_code=USD  ad_type=banner\n",
        "   1.03 s  scene   MainMenu\n",
        "   2.03 s  >       restart\n",
        "   0.02 s  ad      first app-open request  unit=sample-first/app-open/0000  child-directed=unspecified\n",
        "   0.52 s  shows   Kept:/AdsManager/AdCountdown\n",
        "   1.52 s  info    timer . time ==   3\n",
        "   3.03 s  scene   MainMenu\n",
        "   4.52 s  ad      first app-open show  unit=sample-first/app-open/0000  ends complete\n",
        "   4.52 s  hides   Kept:/AdsManager/AdCountdown\n",
        "   4.53 s  event   ad_impression  ad_value=3000  currency_code=USD  ad_type=appOpenAd\n",
        "   6.52 s  info    App open ad full screen content closed.\n",
        "ok: 2 expects\n",
    };
    std::size_t at = 0;
    for (const std::string& line : lines) {
        // Searching on from the end of the last match enforces the order, lets other lines stand
        // between, and makes the two MainMenu lines match two separate places.
        std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << r.out;
        at = found + line.size();
    }
    // The consent popup went with the start-up scene.
    EXPECT_EQ(r.out.find("hides   Startup:/Canvas/ConsentPopup\n"), std::string::npos) << r.out;

    Exit q = runMain(
        {"--headless", "--quiet", "--scenario", scn.string(), "--save-dir", quiet.string(), "--clock", clock});
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.out, "ok: 2 expects\n");
    // Binary mode compares the files byte for byte. A missing file reads as an empty string, so
    // the check for emptiness below keeps two missing files from passing as equal.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* file : {"analytics.jsonl", "prefs.json"}) {
        EXPECT_FALSE(read(told / file).empty()) << file;
        EXPECT_EQ(read(told / file), read(quiet / file)) << file;
    }
    // The chest's moment lies ahead of the given start, not of the real time.
    const engine::DateTime start{2026, 3, 14, 9, 26, 53};
    // The pref holds the moment as a number in text form. If it is not a number, stoll throws and
    // the test fails.
    const engine::DateTime unlock =
        engine::DateTime::fromStoredForm(std::stoll(engine::Prefs::inFolder(told)->readString("UnlockChestTime")));
    EXPECT_GT(unlock, start) << unlock.text();
    // The two-day limit is a loose bound: anything after 14 March and before 16 March 2026,
    // 09:26:53, passes, so the exact waiting time can change without breaking the test.
    EXPECT_LT(unlock, start.plusSeconds(2 * 24 * 3600.0)) << unlock.text();
}

// The game's own data with one sound of the start-up scene cut short: the game still starts, with one
// error line naming the sound, and runs on.
TEST(RunnerTest, ABrokenSoundInTheStartUpSceneDoesNotStopTheGame) {
    GameFolder folder;
    const std::filesystem::path data = folder.root() / "game-data";
    // Works on a copy, because the next step damages a file and the source data must stay whole
    // for other tests.
    std::filesystem::copy(GAME_SOURCE_DATA_DIR, data, std::filesystem::copy_options::recursive);
    // A plain WAV header takes 44 bytes, so at 30 the file breaks off inside it and holds no
    // samples.
    std::filesystem::resize_file(data / "audio/click.wav", 30);
    auto scn = folder.write("start.scn",
                            "launch\nexpect scene Startup\nexpect log \"audio/click.wav\"\nrun 1\nexpect active SoundManager\n");
    Exit r = runMain({"--headless", "--data", data.string(), "--scenario", scn.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ok: 3 expects"), std::string::npos) << r.out;
}

}  // namespace
