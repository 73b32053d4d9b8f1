// Measures the engine's load of a large generated scene file against nlohmann-json parsing the same text.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Two components with fields of every common kind, so the loader's field readers all take part.
class BenchLabel : public engine::Component {
public:
    std::string text;
    int size = 0;
    float weight = 0.0f;
};
ENGINE_COMPONENT(BenchLabel, "BenchLabel") {
    d.field("text", &BenchLabel::text);
    d.field("size", &BenchLabel::size);
    d.field("weight", &BenchLabel::weight);
}

class BenchLink : public engine::Component {
public:
    glm::vec3 offset{0.0f};
    engine::Ref<engine::Object> target;
    std::vector<float> values;
};
ENGINE_COMPONENT(BenchLink, "BenchLink") {
    d.field("offset", &BenchLink::offset);
    d.field("target", &BenchLink::target);
    d.field("values", &BenchLink::values);
}

// 100 roots x 10 children x 19 grandchildren = 20,100 objects. Every object carries a BenchLabel; every
// child and grandchild also a BenchLink whose reference names its parent by path.
constexpr int kRoots = 100, kChildren = 10, kGrandchildren = 19;
constexpr int kObjects = kRoots + kRoots * kChildren + kRoots * kChildren * kGrandchildren;

nlohmann::json objectDef(const std::string& name, const std::string& parentPath, int n) {
    nlohmann::json o;
    o["name"] = name;
    o["position"] = {static_cast<float>(n % 97) * 0.5f, static_cast<float>(n % 13), -static_cast<float>(n % 31)};
    nlohmann::json components = nlohmann::json::array();
    components.push_back({{"type", "BenchLabel"}, {"text", "label number " + std::to_string(n)}, {"size", n % 48},
                          {"weight", static_cast<float>(n) * 0.25f}});
    if (!parentPath.empty())
        components.push_back({{"type", "BenchLink"}, {"offset", {1.5f, -2.0f, static_cast<float>(n % 7)}},
                              {"target", parentPath}, {"values", {0.5f, 1.0f, static_cast<float>(n % 5)}}});
    o["components"] = std::move(components);
    return o;
}

std::string sceneText() {
    nlohmann::json roots = nlohmann::json::array();
    int n = 0;
    for (int r = 0; r < kRoots; ++r) {
        std::string rootName = "Root" + std::to_string(r), rootPath = "/" + rootName;
        nlohmann::json root = objectDef(rootName, "", n++);
        root["children"] = nlohmann::json::array();
        for (int c = 0; c < kChildren; ++c) {
            std::string childName = "Child" + std::to_string(c), childPath = rootPath + "/" + childName;
            nlohmann::json child = objectDef(childName, rootPath, n++);
            child["children"] = nlohmann::json::array();
            for (int g = 0; g < kGrandchildren; ++g)
                child["children"].push_back(objectDef("Leaf" + std::to_string(g), childPath, n++));
            root["children"].push_back(std::move(child));
        }
        roots.push_back(std::move(root));
    }
    return nlohmann::json{{"objects", std::move(roots)}}.dump(1);
}

// The data folder with scenes/big.json, written once per run and removed at exit.
class SceneFolder {
public:
    SceneFolder() : dir_(fs::temp_directory_path() / ("scene-load-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_ / "scenes");
        text_ = sceneText();
        std::ofstream(dir_ / "scenes" / "big.json", std::ios::binary) << text_;
    }
    ~SceneFolder() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }
    const std::string& text() const { return text_; }

private:
    fs::path dir_;
    std::string text_;
};

SceneFolder& folder() {
    static SceneFolder f;
    return f;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The parse alone, of text already in memory. Freeing the document is not timed, as the load's own
// parsed document outlives its timing too (the world keeps it).
void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = folder().text();
    for (auto _ : state) {
        auto start = Clock::now();
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// Reading the file and parsing it, as the loader's own first half does.
void BM_ReadAndParse(benchmark::State& state) {
    const fs::path file = folder().dir() / "scenes" / "big.json";
    for (auto _ : state) {
        auto start = Clock::now();
        nlohmann::json document = nlohmann::json::parse(readText(file));
        benchmark::DoNotOptimize(document);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// A fresh world per iteration, so no parse cache helps: read, parse, build, and the frame that makes the
// scene live. Tearing the world down is not timed. Each iteration also times a parse alone (untimed for
// the benchmark) to report the ratio of the two from the same run.
void BM_SceneLoad(benchmark::State& state) {
    engine::log::setEcho(nullptr);
    const std::string& text = folder().text();
    double loadSeconds = 0.0, parseSeconds = 0.0;
    std::size_t built = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto world = std::make_unique<engine::World>(engine::WorldOptions{folder().dir()});
        world->setBuildList({{"Big", "scenes/big.json"}});
        if (!world->loadScene("Big")) {
            state.SkipWithError("the scene was refused");
            break;
        }
        world->step(1.0 / 60.0);
        double load = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(load);
        loadSeconds += load;
        built = world->activeScene() ? world->activeScene()->roots().size() : 0;
        world.reset();

        auto parseStart = Clock::now();
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
        parseSeconds += std::chrono::duration<double>(Clock::now() - parseStart).count();
    }
    if (built != static_cast<std::size_t>(kRoots)) state.SkipWithError("the scene did not build");
    state.counters["objects"] = kObjects;
    state.counters["parse_ms"] = 1e3 * parseSeconds / static_cast<double>(state.iterations());
    state.counters["load_over_parse"] = parseSeconds > 0.0 ? loadSeconds / parseSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_ParseOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
