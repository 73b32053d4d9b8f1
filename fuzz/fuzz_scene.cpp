// Fuzzes the scene and template loader through the world's own file path: the input is written as a
// scene file of the build list (or, when it is a template document, as a template file), loaded as
// the game loads it, and played for ten seconds in long frames. Bad data may be refused or end a
// step with an error line; nothing may crash, leak or hang. The assets the scenes name are loaded
// once for the whole run, and the input is parsed once, by the loader.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

// Ten seconds of play: time-driven behaviour (routines, delayed calls, animations) is reached as in
// short frames, at a fraction of the frames.
constexpr int kFrames = 40;
constexpr double kDt = 0.25;

// A data folder beside the game's own: its scenes and build list copied, its templates, audio and
// images linked, and the build list extended by the fuzzed scene.
const fs::path& dataFolder() {
    static const fs::path folder = [] {
        const fs::path source = GAME_SOURCE_DATA_DIR;
        const fs::path root = fs::temp_directory_path() / ("game-fuzz-scene-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "fuzz");
        for (const char* linked : {"templates", "audio", "images"})
            if (fs::exists(source / linked)) fs::create_directory_symlink(source / linked, root / linked);
        if (fs::exists(source / "physics.json")) fs::copy_file(source / "physics.json", root / "physics.json");
        for (const auto& entry : fs::directory_iterator(source / "scenes")) fs::copy_file(entry.path(), root / "scenes" / entry.path().filename());
        nlohmann::json build = nlohmann::json::parse(std::ifstream(source / "build.json"));
        build["scenes"].push_back({{"name", "Fuzz"}, {"file", "scenes/Fuzz.json"}});
        std::ofstream(root / "build.json") << build.dump();
        std::atexit([] { fs::remove_all(dataFolder()); });
        return root;
    }();
    return folder;
}

// Whether the text opens as a template document, {"object": ...}; the loader checks the rest. A
// look at its first key rather than a parse, which would double the work of a large input.
bool isTemplateDocument(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos || text[at] != '{') return false;
    at = text.find_first_not_of(" \t\r\n", at + 1);
    return at != std::string::npos && text.compare(at, 8, "\"object\"") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::setEnabled(false);
    const fs::path& root = dataFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool asTemplate = isTemplateDocument(text);
    std::ofstream(root / (asTemplate ? "fuzz/Fuzz.json" : "scenes/Fuzz.json"), std::ios::binary | std::ios::trunc) << text;

    engine::Prefs prefs;
    static const auto assets = std::make_shared<engine::AssetCache>();
    engine::World world(engine::WorldOptions{.dataDir = root, .prefs = &prefs, .assets = assets});
    world.loadBuildList();
    if (asTemplate) {
        try {
            engine::Object* original = world.loadTemplate("fuzz/Fuzz.json");
            world.clone(*original);
        } catch (const engine::SceneFileError&) {
            return 0;
        }
    } else if (!world.loadScene("Fuzz")) {
        return 0;
    }
    for (int frame = 0; frame < kFrames; ++frame) world.step(kDt);
    return 0;
}
