// The runner: reads the options, prepares the data and save folders, picks the platform (a window or
// headless) and plays a scenario, or lets a person play in the window.

#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "app/Scenario.h"
#include "engine/platform/HeadlessPlatform.h"
#ifdef GAME_WINDOW
#include "engine/platform/sdl/SdlPlatform.h"
#endif

namespace app {

namespace {

// "YYYY-MM-DD HH:MM:SS" (as DateTime::text() writes it), a real date of years 1 to 9999; else nothing.
std::optional<engine::DateTime> parseClock(const std::string& text) {
    // Each d stands for one digit and every other character must match itself, so 2026-01-01
    // 12:00:00 passes while 2026-1-1 12:00:00 already fails on its length.
    static const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    // std::stoi cannot throw here: the loop above has left only digits at these offsets, four at
    // most.
    auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    engine::DateTime moment;
    moment.year = number(0, 4);
    moment.month = number(5, 2);
    moment.day = number(8, 2);
    moment.hour = number(11, 2);
    moment.minute = number(14, 2);
    moment.second = number(17, 2);
    // The digits carry no sign, so hour, minute and second need no lower bound. These ranges are
    // checked before ticks() is called, which leaves only the length of the month to the round
    // trip below.
    if (moment.year < 1 || moment.month < 1 || moment.month > 12 || moment.day < 1 || moment.day > 31 ||
        moment.hour > 23 || moment.minute > 59 || moment.second > 59)
        return std::nullopt;
    // A day past its month's end (February 30) comes back from the ticks as another date.
    if (engine::DateTime::fromTicks(moment.ticks()) != moment) return std::nullopt;
    return moment;
}

constexpr double kShortestFrame = 0.0001;  // seconds

// The whole text must be one finite number. strtod stops at the first character it cannot use, so
// 0.5s leaves `end` short of the text's end and is refused; 1e999 overflows to infinity and nan
// parses, and isfinite refuses both.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "WIDTHxHEIGHT", each a whole number from 1 to 16384; else nothing.
std::optional<glm::ivec2> parseWindowSize(const std::string& text) {
    // The split is at the first x. In 1280x720x2 the second side becomes 720x2, which the digit
    // check below refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::string sides[2] = {text.substr(0, x), text.substr(x + 1)};
    glm::ivec2 size(0);
    for (int i = 0; i < 2; ++i) {
        // Five digits are enough for 16384 and keep std::stoi from overflowing: the largest text
        // that gets through, 99999, fits an int and then fails the range check. An empty side, as
        // in x720, is caught here too.
        if (sides[i].empty() || sides[i].size() > 5 || sides[i].find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        size[i] = std::stoi(sides[i]);
        if (size[i] < 1 || size[i] > 16384) return std::nullopt;
    }
    return size;
}

// A fresh folder under the system's temporary folder, removed with everything in it when done.
class TemporaryFolder {
public:
    // mkdtemp creates the folder and writes its unique name over the six X characters in place,
    // which is why the pattern is a writable string. When it fails, path_ stays empty, and the
    // caller has to test for that.
    TemporaryFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "game-run-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    // The error_code form of remove_all keeps the destructor from throwing on a file it cannot
    // delete; what could not be removed stays behind without a message.
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, or while the other object still used it.
    // With these declared there is no implicit move either, so runMain builds the object in place
    // with emplace.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

// The text is put together at each call, because the default data folder depends on the disk and
// the language part comes from Scenario's own command and condition tables. The options above it
// are written by hand and must follow parseOptions.
std::string usageText() {
    return "usage: game [--headless] [--scenario FILE] [--data PATH] [--save-dir DIR] [--dt SECONDS]\n"
           "            [--seed N] [--scene NAME] [--window WIDTHxHEIGHT] [--quiet]\n"
           "       game --help\n"
           "\n"
           "Runs the game: in a window when there is a display (without --scenario a person plays;\n"
           "with one it drives the window), else headless, playing a scenario (default: the demo)\n"
           "and printing a timeline as it goes: the simulated time, the scenario's lines, scene\n"
           "changes, panels shown and hidden, analytics events, ad requests and shows, and the log.\n"
           "\n"
           "  --headless         run without a window even when there is a display\n"
           "  --scenario FILE    the scenario to play (default: demo.scn in the data folder)\n"
           "  --data PATH        the game's data folder (default: " +
           defaultDataDir().string() +
           ")\n"
           "  --save-dir DIR     the folder of the preference store (default: a fresh temporary one,\n"
           "                     removed at exit)\n"
           "  --dt SECONDS       the fixed frame time, from 0.0001 to 1 (default: 1/60)\n"
           "  --seed N           the seed of the random numbers (default: 0)\n"
           "  --scene NAME       start at that scene instead of build index 0 (a scenario's\n"
           "                     `launch SCENE` line overrides it)\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
           "                     the local wall clock's moment at the first launch, so that what the\n"
           "                     store keeps of it repeats from run to run (default: 2026-01-01 12:00:00;\n"
           "                     a person playing in the window has the real clock)\n"
           "  --window WIDTHxHEIGHT\n"
           "                     the window's size in pixels (default: the largest 16:9 size that fits\n"
           "                     the screen)\n"
           "  --quiet            no timeline: only a FAIL line or the final count\n"
           "  --help             print this and exit\n"
           "\n"
           "A scenario has one command a line; `#` starts a comment. The run stops at the first failed\n"
           "expect or bad line with \"FAIL <line>: <command>: <what it found>\" (exit status 1), and\n"
           "ends with \"ok: N expects\" (exit status 0). Usage errors exit with status 2.\n"
           "\n" +
           Scenario::languageText() +
           "FORMAT: banner interstitial rewarded rewarded-interstitial app-open native. SELECTOR:\n"
           "Type, Type.field, Type.field[i], Type[field=value] or Scene:/Path/To/Object. VALUE: a\n"
           "number, true/false, a word or a \"quoted string\"; enumerations by name or number.\n";
}

// GAME_SOURCE_DATA_DIR is fixed when the program is built, so it may name a folder this machine
// does not have. The fallback is relative to the working directory and is returned unchecked;
// runMain tests that it exists.
std::filesystem::path defaultDataDir() {
    std::error_code ec;
    std::filesystem::path source = GAME_SOURCE_DATA_DIR;
    if (std::filesystem::is_directory(source, ec)) return source;
    return "data";
}

// Arguments are read left to right and the first bad one ends the parse. A repeated option keeps
// its last value, and --help does not stop the loop, so an unknown option after it is still an
// error. Whether files and folders exist is left to runMain.
std::optional<RunnerOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        // An option listed here also needs its own branch in the chain below, since the final else
        // reads whatever is left as --seed.
        bool takesValue = a == "--scenario" || a == "--data" || a == "--save-dir" || a == "--dt" || a == "--seed" ||
                          a == "--scene" || a == "--clock" || a == "--window";
        if (!takesValue) {
            error = "unknown option " + a;
            return std::nullopt;
        }
        // An empty value is refused because an empty path or scene name in RunnerOptions means the
        // default. The next argument is otherwise taken as the value whatever it looks like, so
        // --dt -1 gets as far as the range check.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--scenario") {
            o.scenario = v;
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--save-dir") {
            o.saveDir = v;
        } else if (a == "--scene") {
            o.scene = v;
        } else if (a == "--dt") {
            auto dt = parseNumber(v);
            // Below a tenth of a millisecond a run of seconds takes too many frames to ever end.
            if (!dt || *dt < kShortestFrame || *dt > 1.0) {
                error = "--dt takes a frame time in seconds, from 0.0001 to 1, not " + v;
                return std::nullopt;
            }
            o.dt = *dt;
        } else if (a == "--clock") {
            o.clock = parseClock(v);
            if (!o.clock) {
                error = "--clock takes a local date and time \"YYYY-MM-DD HH:MM:SS\", not " + v;
                return std::nullopt;
            }
        } else if (a == "--window") {
            auto size = parseWindowSize(v);
            if (!size) {
                error = "--window takes a size WIDTHxHEIGHT of 1 to 16384 pixels a side, not " + v;
                return std::nullopt;
            }
            o.window = *size;
        } else {  // --seed
            // The order of the tests matters: digits only, then at most ten of them, so
            // std::stoull cannot throw, as 9999999999 fits 64 bits. 4294967295 is accepted and
            // 4294967296 is not.
            if (v.find_first_not_of("0123456789") != std::string::npos || v.size() > 10 ||
                std::stoull(v) > UINT32_MAX) {
                error = "--seed takes a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not " + v;
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(std::stoull(v));
        }
    }
    return o;
}

int runMain(int argc, char** argv) {
    // With an argc of 0 there is no program name to skip, and starting at argv + 1 would put the
    // start of the range past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::cerr << "game: " << error << " (game --help lists the options)\n";
        return 2;
    }
    // Help is answered before the data folder is checked, so it works even where there is none.
    if (options->help) {
        std::cout << usageText();
        return 0;
    }

    std::error_code ec;
    std::filesystem::path dataDir = options->dataDir.empty() ? defaultDataDir() : options->dataDir;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        std::cerr << "game: the data folder " << dataDir.string() << " does not exist\n";
        return 2;
    }
    // A window when there is a display and --headless was not given; otherwise headless, as before.
    std::unique_ptr<engine::Platform> platform;
    // Failing to get a window does not end the run: if the constructor throws, `platform` stays
    // null and the headless one is made below.
    if (!options->headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display.
        bool hasDisplay = (display && *display) || (wayland && *wayland);
#ifdef GAME_WINDOW
        if (hasDisplay) {
            try {
                platform = std::make_unique<engine::SdlPlatform>("House of Fear", options->window);
            } catch (const std::exception& e) {
                std::cerr << "game: " << e.what() << "; running headless\n";
            }
        } else {
            std::cerr << "game: no display; running headless\n";
        }
#else
        std::cerr << (hasDisplay ? "game: this build has no window; running headless\n"
                                 : "game: no display; running headless\n");
#endif
    }
    // From here on `platform` is not null, which the windowed() calls below rely on.
    if (!platform) platform = std::make_unique<engine::HeadlessPlatform>();

    // In a window without --scenario the person plays; headless, the demo scenario runs.
    const bool interactive = platform->windowed() && options->scenario.empty();
    std::ostringstream text;
    if (!interactive) {
        std::filesystem::path scenarioFile = options->scenario.empty() ? dataDir / "demo.scn" : options->scenario;
        std::ifstream in(scenarioFile, std::ios::binary);
        // The file type is tested as well as the stream, because opening a folder for reading can
        // succeed on some systems.
        if (!std::filesystem::is_regular_file(scenarioFile, ec) || !in) {
            std::cerr << "game: the scenario file " << scenarioFile.string() << " does not exist or cannot be read\n";
            return 2;
        }
        text << in.rdbuf();
    }
    // Game code that draws from the C library's generator repeats with the same seed.
    std::srand(options->seed);

    // Declared before the Scenario so that it is destroyed after it: the Scenario's destructor
    // still saves the store into this folder. It stays empty when --save-dir names a folder, which
    // is therefore kept.
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path saveDir = options->saveDir;
    if (saveDir.empty()) {
        temporary.emplace();
        if (temporary->path().empty()) {
            std::cerr << "game: cannot make a temporary save folder\n";
            return 2;
        }
        saveDir = temporary->path();
    }

    ScenarioOptions so;
    so.dataDir = dataDir;
    so.saveDir = saveDir;
    so.dt = options->dt;
    so.startScene = options->scene;
    so.quiet = options->quiet;
    so.clock = options->clock;
    // Scenario takes a null platform to mean headless and then skips polling, presenting and
    // screenshots. The pointer does not own anything; `platform` here must outlive the scenario.
    so.platform = platform->windowed() ? platform.get() : nullptr;
    int status;
    {
        // The inner block ends the scenario before the final flush and while the platform and save
        // folder still exist. Its destructor saves the store and destroys the world, whose audio
        // may be attached to the platform's mixer.
        Scenario scenario(so, std::cout);
        // play() starts from so.startScene and leaves so.clock unused, since a person has the real
        // clock. run() launches nothing by itself; the script's launch line does, with
        // so.startScene as its default.
        status = interactive ? scenario.play() : scenario.run(text.str());
    }
    std::cout.flush();
    return status;
}

}  // namespace app
