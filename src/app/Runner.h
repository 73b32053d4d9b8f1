#pragma once
// The headless runner: command-line options, the game's start-up and the scenario language.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/WallClock.h"

namespace app {

struct RunnerOptions {
    bool help = false;
    bool headless = false;                    // asked for with --headless
    std::filesystem::path scenario;           // empty: data/demo.scn
    std::filesystem::path dataDir;            // empty: the default data folder
    std::filesystem::path saveDir;            // empty: a fresh temporary folder
    double dt = 1.0 / 60.0;
    std::uint32_t seed = 0;
    std::string scene;                        // empty: build index 0
    bool quiet = false;                       // --quiet: no timeline
    glm::ivec2 window{0};                     // --window: the window's size; 0 x 0: fit the screen
    std::optional<engine::DateTime> clock;    // --clock: the wall clock's start; empty: the real time
};

// Reads the arguments after the program name; nothing, with `error` set to a one-line message, when
// they are not valid.
std::optional<RunnerOptions> parseOptions(const std::vector<std::string>& args, std::string& error);

// What `game --help` prints.
std::string usageText();

// The data folder used without --data: the source tree's data/ recorded at build time when it
// exists, else ./data.
std::filesystem::path defaultDataDir();

// Parses the options, runs the game headless (a scenario, or the demo scenario), and returns the
// process's exit status: 0 ok, 1 a failed scenario, 2 a usage error.
int runMain(int argc, char** argv);

}  // namespace app
