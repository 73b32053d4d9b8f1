#pragma once
// The scenario language: runs scenario text line by line against one app (a world and its store),
// stopping at the first failed expect or bad line.
//
// Choices the command list leaves open:
// - `launch [SCENE]` starts at SCENE, else at the --scene option, else at build index 0; scenarios
//   on the real data that must begin in a given scene name it here. `restart` starts the same scene.
// - `restart` saves the store, ends the world, reads the store back from its file (as a new process
//   would) and launches again. Events and log lines count from each launch, restart or mark.
// - Before `launch`, only set-pref, delete-pref, mark and the pref / event / log conditions work.
// - `expect absent` holds when the selector finds nothing live (no live component of the class, an
//   empty or destroyed reference, no object at the path); `expect active` and `expect inactive`
//   fail when it finds nothing. An unknown class or field is always a bad line.
// - `until` counts as an expect; a bad line inside it fails at once, not after the time-out.
// - In `set`, a reference field takes a selector or "Scene:/Path"; the word null empties it.
// - The app quits (and saves its store) when the scenario ends, passed or failed.
// - When the game quits (AppServices::quit) in a line or in one of the frames a line runs, the store is
//   saved and the scenario ends after that frame as if it had reached its last line: "ok: N expects"
//   and status 0, the lines after it not run (the timeline says so).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Token.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/WallClock.h"

namespace engine {
struct AssetCache;
struct ClassInfo;
class Platform;
class Prefs;
class World;
}  // namespace engine

namespace app {

class Timeline;

struct ScenarioOptions {
    std::filesystem::path dataDir;
    // The folder of the preference store (prefs.json) and the analytics file (analytics.jsonl).
    std::filesystem::path saveDir;
    double dt = 1.0 / 60.0;  // the fixed frame time
    std::string startScene;  // empty: build index 0
    // Only the FAIL or ok line (and what `dump` asks for); otherwise a readable timeline as it goes.
    bool quiet = false;
    // The wall clock's moment at the first launch; empty: 2026-01-01 12:00:00 (a
    // person playing has the real clock).
    std::optional<engine::DateTime> clock;
    // The window the frames run in: it gives each frame its input and shows the world after it, and
    // `screenshot` saves its pixels. Null: headless.
    engine::Platform* platform = nullptr;
    // Assets loaded by earlier runs on the same data folder, kept for the next; null: every launch
    // loads its own.
    std::shared_ptr<engine::AssetCache> assets = nullptr;
    // Likewise the parsed scene files, for runs on a data folder that does not change meanwhile.
    std::shared_ptr<engine::ParsedScenes> parsedScenes = nullptr;
};

class Scenario {
public:
    // The timeline (log lines among it) is printed to `out` while the scenario lives, as are the FAIL
    // and ok lines.
    Scenario(ScenarioOptions options, std::ostream& out);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs every line; prints "ok: N expects" and returns 0, or prints the FAIL line and returns 1.
    int run(std::string_view text);
    // Without a scenario, in a window: launches the app and runs frames of the real elapsed time
    // until the window is closed or the game quits. Returns 0, or 1 when the app cannot start.
    // Full-screen ads stay on screen until the person closes them; a scenario's, headless or in a
    // window, end after their duration unless it says `ads ... close=person`.
    int play();

    int expectsPassed() const { return expects_; }

    // Every command word and condition with its arguments, one a line (the runner's help).
    static std::string languageText();
    engine::World* world() const { return world_.get(); }
    engine::Prefs& prefs() const { return *prefs_; }

private:
    // A failed expect or a bad line: what it found.
    struct Failure {
        std::string found;
    };
    // The game asked the app to quit.
    struct AppQuit {};
    // The answer of a condition: whether it holds and what was found.
    struct Check {
        bool holds;
        std::string found;
    };
    using Words = std::vector<Token>;
    using Handler = void (Scenario::*)(const Words&);
    struct Command {
        Handler handler;
        int minArgs, maxArgs;  // after the command word
        const char* usage;
    };
    static const std::map<std::string, Command, std::less<>>& commands();
    static const std::map<std::string, std::pair<int, const char*>, std::less<>>& conditions();

    void execute(const Words& words);
    engine::World& needWorld() const;
    [[noreturn]] static void fail(std::string found);
    void print(const std::string& line);
    void startApp(const std::string& scene);
    void resetMarks();
    // One frame of the fixed frame time; throws AppQuit when the game quit in it.
    void step();
    void frame(double dt);
    // The lines that end a run (FAIL, ok, the quit) come after everything the timeline still holds.
    void printResult(const std::string& line);
    void advance(double seconds);
    nlohmann::json callArgument(const engine::ClassInfo& cls, const std::string& method, const Words& w,
                                std::size_t i) const;
    Check evaluate(const Words& condition) const;

    void cmdSetPref(const Words& w);
    void cmdDeletePref(const Words& w);
    void cmdLaunch(const Words& w);
    void cmdRestart(const Words& w);
    void cmdRun(const Words& w);
    void cmdFrames(const Words& w);
    void cmdCall(const Words& w);
    void cmdSet(const Words& w);
    void cmdClick(const Words& w);
    void cmdDrag(const Words& w);
    void cmdTap(const Words& w);
    void pointerGesture(const Words& w, double dx, double dy, bool topmost);
    void cmdSlide(const Words& w);
    void cmdPress(const Words& w);
    void cmdRelease(const Words& w);
    void cmdAxis(const Words& w);
    void cmdPlace(const Words& w);
    void cmdPause(const Words& w);
    void cmdResume(const Words& w);
    void cmdClock(const Words& w);
    void cmdTimescale(const Words& w);
    void cmdExpect(const Words& w);
    void cmdUntil(const Words& w);
    void cmdMark(const Words& w);
    void cmdDump(const Words& w);
    void cmdScreenshot(const Words& w);
    void cmdWhere(const Words& w);
    // The simulated ad networks' words (ScenarioAds.cpp): `ads`, `load` and `expect ads`.
    void cmdAds(const Words& w);
    void cmdLoad(const Words& w);
    Check evaluateAds(const Words& w) const;
    void applyAdsTable();
    // A person playing closes every full-screen show that opens, as on a phone (close=person).
    void letPersonCloseAds();

    ScenarioOptions options_;
    std::ostream& out_;
    std::mutex outMutex_;  // log lines may come from other threads
    // Log lines since launch or the last mark, as the echo saw them.
    mutable std::mutex linesMutex_;
    std::vector<std::string> linesSinceMark_;
    std::size_t eventMark_ = 0;
    std::size_t adsMark_ = 0;  // the ad record's position at launch or the last mark
    // Keeps the echo the process had; the scenario's own echo replaces it while it lives.
    std::unique_ptr<engine::LogCapture> logCapture_;
    std::unique_ptr<engine::Prefs> prefs_;
    // Null when quiet. Declared before the world, which calls into it, so that it outlives it.
    std::unique_ptr<Timeline> timeline_;
    std::unique_ptr<engine::World> world_;
    std::string launchScene_;
    // The wall clock of the run: the system's time at the first launch, then moved on by each frame
    // and by `clock`, and carried across `restart` as a device's clock would be.
    std::optional<engine::DateTime> wallClock_;
    bool playing_ = false;  // a person plays (the window without a scenario): real time, real clock
    int expects_ = 0;
};

}  // namespace app
