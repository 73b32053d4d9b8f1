// Fuzzes the scenario language: any text runs against the game's own data and ends in a FAIL line or
// an ok line, never a crash. Commands that only ask for long runs (many frames, many seconds) are cut
// short before the run, since their length is what they ask for.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/Scenario.h"
#include "app/Token.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLongest = 5.0;  // seconds or frames a command may ask for
constexpr int kMaxLines = 64;

// Whether the text asks for no more time than the fuzzer can give each input.
bool shortEnough(std::string_view text) {
    int lines = 0;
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
            for (const app::Token& word : words)
                if (auto n = app::numberOf(word); n && (command == "run" || command == "frames" || command == "until") &&
                                                  (*n > kLongest || *n < -kLongest))
                    return false;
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
        fs::path folder = fs::temp_directory_path() / ("game-fuzz-scenario-" + std::to_string(::getpid()));
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("game-fuzz-scenario-" + std::to_string(::getpid()))); });
        return folder;
    }();
    fs::remove_all(save);
    fs::create_directories(save);
    std::ostringstream out;
    {
        app::Scenario scenario(app::ScenarioOptions{GAME_SOURCE_DATA_DIR, save, 1.0 / 30.0, ""}, out);
        scenario.run(text);
    }
    engine::log::clearLines();
    return 0;
}
