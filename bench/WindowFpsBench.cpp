// Frames per second in the window at 1280x720 without vsync: a bare clear-and-swap loop, the main
// menu, level 0, and a fixed scene of 300 boxes under five lights in fog, all in the same run and the
// same window, each the best of a few rounds. bench/run_fps.sh runs it under its own Xvfb on Mesa's
// software renderer.
//
//   WindowFpsBench [--frames N] [--warmup N] [--rounds N] [--data PATH]
// Prints one line for each measure with its ratio to the bare loop and the targets (at least 60 fps in
// the level, at least half the bare loop's rate in the menu), which it reports but does not enforce.
// Exits 1 when a measure cannot run at all (no window, a scene that does not come up), 2 on bad
// arguments.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "app/Runner.h"
#include "app/Scenario.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // the world's fixed step, as the scenarios run it
const glm::ivec2 kWindow(1280, 720);

struct Settings {
    int frames = 300;
    int warmup = 60;
    int rounds = 3;
    std::filesystem::path data;
};

// A fresh folder for one run's preference store, removed with it.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fps-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary save folder");
        path_ = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Frames per second of `frame` called `frames` times after `warmup` calls.
double measure(engine::SdlPlatform& platform, const Settings& s, const std::function<void(int)>& frame) {
    for (int i = 0; i < s.warmup; ++i) frame(i);
    const double start = platform.now();
    for (int i = 0; i < s.frames; ++i) frame(s.warmup + i);
    return s.frames / (platform.now() - start);
}

// One frame of the windowed game: the window's events, the world's step, the frame drawn and shown.
void gameFrame(engine::SdlPlatform& platform, engine::World& world) {
    platform.pollEvents(world);
    world.step(kFrame);
    platform.present(world);
}

// The game's own data brought to a scene by a scenario that only sets the store and waits; then the
// measured frames, then `after`, which checks that the scene was still what was meant.
double measureGame(engine::SdlPlatform& platform, const Settings& s, const std::string& name,
                   const std::string& setup, const std::string& after) {
    SaveFolder save;
    app::ScenarioOptions options;
    options.dataDir = s.data;
    options.saveDir = save.path();
    options.quiet = true;
    options.platform = &platform;
    std::ostringstream out;
    app::Scenario scenario(options, out);
    if (scenario.run(setup) != 0) throw std::runtime_error(name + " did not come up: " + out.str());
    engine::World& world = *scenario.world();
    const double fps = measure(platform, s, [&](int) { gameFrame(platform, world); });
    if (scenario.run(after) != 0) throw std::runtime_error(name + " changed while it was measured: " + out.str());
    return fps;
}

// The fixed bench scene: 300 boxes on a 20 x 15 grid 2 units apart, every third a wall 3 high and 0.3
// thick, the rest floor tiles 0.2 high; four orange point lights (range 8) at height 1.5; fog from 4 to
// 20 units; a camera with a far clip of 25 carrying a spot light (range 15, angle 35), which circles
// the grid's middle and turns as it goes, looking ahead along its way.
struct BenchScene {
    static constexpr int kColumns = 20, kRows = 15;
    static constexpr float kSpacing = 2.0f;
    engine::Object* camera = nullptr;

    explicit BenchScene(engine::World& world) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int index = row * kColumns + column;
                const bool wall = index % 3 == 0;
                engine::Object* box = world.create((wall ? "Wall" : "Floor") + std::to_string(index));
                const float height = wall ? 3.0f : 0.2f;
                box->setPosition(glm::vec3(column * kSpacing, height / 2, row * kSpacing));
                box->localScale = wall ? glm::vec3(kSpacing, height, 0.3f) : glm::vec3(kSpacing, height, kSpacing);
                auto* mesh = box->add<engine::MeshRenderer>();
                mesh->shape = engine::MeshRenderer::Shape::Box;
                mesh->color = wall ? engine::Color{0.55f, 0.5f, 0.45f, 1.0f} : engine::Color{0.3f, 0.25f, 0.2f, 1.0f};
            }
        }
        const glm::vec3 middle = centre();
        int lamp = 0;
        for (float dx : {-0.25f, 0.25f}) {
            for (float dz : {-0.25f, 0.25f}) {
                engine::Object* o = world.create("Lamp" + std::to_string(lamp++));
                o->setPosition(middle + glm::vec3(dx * kColumns * kSpacing, 1.5f, dz * kRows * kSpacing));
                auto* light = o->add<engine::Light>();
                light->kind = engine::Light::Kind::Point;
                light->color = {1.0f, 0.55f, 0.15f, 1.0f};
                light->range = 8.0f;
            }
        }
        auto* fog = world.create("Fog")->add<engine::Fog>();
        fog->start = 4.0f;
        fog->end = 20.0f;
        camera = world.create("Camera");
        camera->add<engine::Camera>()->farClip = 25.0f;
        auto* spot = camera->add<engine::Light>();
        spot->kind = engine::Light::Kind::Spot;
        spot->range = 15.0f;
        spot->spotAngle = 35.0f;
        spot->intensity = 1.5f;
        fly(0);
    }

    static glm::vec3 centre() {
        return glm::vec3((kColumns - 1) * kSpacing / 2, 0.0f, (kRows - 1) * kSpacing / 2);
    }

    // One round of the circle in ten seconds of frames.
    void fly(int frame) {
        const float turn = glm::two_pi<float>() * static_cast<float>(frame) / 600.0f;
        const glm::vec3 at = centre() + glm::vec3(std::cos(turn) * 12.0f, 1.7f, std::sin(turn) * 9.0f);
        const glm::vec3 ahead = centre() + glm::vec3(std::cos(turn + 0.6f) * 12.0f, 0.8f, std::sin(turn + 0.6f) * 9.0f);
        camera->setPosition(at);
        camera->lookAt(ahead);
    }
};

std::optional<int> count(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 7)
        return std::nullopt;
    const int n = std::stoi(text);
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

std::optional<Settings> parse(int argc, char** argv) {
    Settings s;
    s.data = app::defaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--data") {
            s.data = v;
            continue;
        }
        std::optional<int> n = count(v);
        if (!n) return std::nullopt;
        if (a == "--frames") s.frames = *n;
        else if (a == "--warmup") s.warmup = *n;
        else if (a == "--rounds") s.rounds = *n;
        else return std::nullopt;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Settings> settings = parse(argc, argv);
    if (!settings) {
        std::cerr << "usage: WindowFpsBench [--frames N] [--warmup N] [--rounds N] [--data PATH]\n";
        return 2;
    }
    const Settings& s = *settings;
    engine::log::setEcho(nullptr);
    try {
        engine::SdlPlatform platform("House of Fear bench", kWindow);
        if (platform.screenSize() != kWindow)
            throw std::runtime_error("the window is " + std::to_string(platform.screenSize().x) + "x" +
                                     std::to_string(platform.screenSize().y) + ", not 1280x720");
        // Where the driver takes no swap interval at all (Mesa's software renderer under Xvfb) a swap
        // never waits for a refresh: the bare loop's rate shows it.
        if (!platform.setVsync(false)) std::printf("note: the driver takes no swap interval (%s)\n", SDL_GetError());
        std::printf("renderer: %s; %d frames after %d of warm-up, best of %d round(s)\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), s.frames, s.warmup, s.rounds);

        SDL_Window* window = SDL_GL_GetCurrentWindow();
        const std::string menu = "set-pref int isConsentYes 1\nset-pref int PlayerAge 20\nlaunch\n"
                                 "until scene MainMenu within 10\nrun 1\n";
        const std::string level = "set-pref int StoryCutscene 1\nlaunch Gameplay\n"
                                  "until active GameManager.PlayerControls within 60\n";
        double bare = 0, menuFps = 0, levelFps = 0, benchFps = 0;
        for (int round = 0; round < s.rounds; ++round) {
            bare = std::max(bare, measure(platform, s, [&](int) {
                glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                SDL_GL_SwapWindow(window);
            }));
            menuFps = std::max(menuFps, measureGame(platform, s, "the main menu", menu,
                                                    "expect scene MainMenu\nexpect active MenuManager.MainCanvas\n"));
            levelFps = std::max(levelFps, measureGame(platform, s, "level 0", level,
                                                      "expect field GameManager.currentLevel 0\n"
                                                      "expect active GameManager.PlayerControls\n"));
            engine::World world;
            BenchScene scene(world);
            benchFps = std::max(benchFps, measure(platform, s, [&](int frame) {
                scene.fly(frame);
                gameFrame(platform, world);
            }));
        }
        auto report = [&](const char* name, double fps, const char* target) {
            std::printf("%-66s %8.1f fps  %5.2f of the bare loop%s\n", name, fps, fps / bare, target);
        };
        std::printf("%-66s %8.1f fps\n", "bare clear-and-swap loop", bare);
        report("main menu", menuFps, menuFps >= 0.5 * bare ? "  (target: half the bare loop) ok"
                                                           : "  (target: half the bare loop) MISSED");
        report("level 0", levelFps, levelFps >= 60.0 ? "  (target: 60 fps) ok" : "  (target: 60 fps) MISSED");
        report("bench scene: 300 boxes, 1 spot + 4 point lights, fog, far clip 25", benchFps, "");
    } catch (const std::exception& e) {
        std::cerr << "WindowFpsBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
