// Fuzzes the scene and template loader through the world's own file path: the input is written as a
// scene file of the build list (or, when it is a template document, as a template file), loaded as
// the game loads it, and played for a few hundred frames. Bad data may be refused or end a step
// with an error line; nothing may crash, leak or hang.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

constexpr int kFrames = 300;
constexpr double kDt = 1.0 / 30.0;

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

bool isTemplateDocument(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    return doc.is_object() && doc.contains("object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::setEnabled(false);
    const fs::path& root = dataFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool asTemplate = isTemplateDocument(text);
    std::ofstream(root / (asTemplate ? "fuzz/Fuzz.json" : "scenes/Fuzz.json"), std::ios::binary | std::ios::trunc) << text;

    engine::Prefs prefs;
    engine::World world(engine::WorldOptions{.dataDir = root, .prefs = &prefs});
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
