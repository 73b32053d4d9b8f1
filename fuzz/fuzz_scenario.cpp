// Fuzzes the scenario language: any text runs against the game's own data and ends in a FAIL line or
// an ok line, never a crash. A text that asks for more than a few seconds of play in all (many
// frames, many seconds) is cut short before the run, since its length is what it asks for. The
// frames are long, the assets and scene files are read once for the whole run, and the store lives
// in memory-backed files where the system has them, so no input waits on a disk.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/Scenario.h"
#include "app/Token.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLongest = 5.0;  // seconds of play a whole input may ask for
constexpr double kDt = 0.1;
constexpr int kMaxLines = 64;

// Whether the text asks for no more time than the fuzzer can give each input.
bool shortEnough(std::string_view text) {
    int lines = 0;
    double asked = 0.0;  // seconds, over every line
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if (++lines > kMaxLines) return false;
        std::vector<app::Token> words;
        try {
            words = app::tokenize(text.substr(at, end - at));
        } catch (const std::invalid_argument&) {
            words.clear();  // a bad line: the scenario stops there
        }
        if (!words.empty()) {
            const std::string& command = words[0].text;
            // `until` waits up to a minute unless told otherwise.
            if (command == "until") {
                bool bounded = false;
                for (std::size_t i = 1; i + 1 < words.size(); ++i)
                    if (words[i].text == "within") bounded = true;
                if (!bounded) return false;
            }
            if (command == "run" || command == "frames" || command == "until")
                for (const app::Token& word : words)
                    if (auto n = app::numberOf(word)) {
                        if (*n > kLongest || *n < -kLongest) return false;
                        if (*n > 0.0) asked += command == "frames" ? *n * kDt : *n;
                        if (asked > kLongest) return false;
                    }
        }
        at = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!shortEnough(text)) return 0;
    static const fs::path save = [] {
        std::error_code error;
        const fs::path memory = "/dev/shm";
        static const fs::path base = fs::is_directory(memory, error) ? memory : fs::temp_directory_path();
        std::atexit([] { fs::remove_all(base / ("game-fuzz-scenario-" + std::to_string(::getpid()))); });
        return base / ("game-fuzz-scenario-" + std::to_string(::getpid()));
    }();
    static const auto assets = std::make_shared<engine::AssetCache>();
    static const auto parsedScenes = std::make_shared<engine::ParsedScenes>();
    fs::remove_all(save);
    fs::create_directories(save);
    std::ostringstream out;
    {
        app::Scenario scenario(app::ScenarioOptions{.dataDir = GAME_SOURCE_DATA_DIR,
                                                    .saveDir = save,
                                                    .dt = kDt,
                                                    .assets = assets,
                                                    .parsedScenes = parsedScenes},
                               out);
        scenario.run(text);
    }
    engine::log::clearLines();
    return 0;
}
