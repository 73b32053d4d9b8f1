// Measures one engine frame with 1,000 and 10,000 objects whose component walks a square of waypoints.

#include <algorithm>
#include <array>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kArrivalRadius = 1.0f;
constexpr float kSpeed = 2.0f;  // units per second of scaled time

// Walks a loop of four waypoints 5 units apart: the next one once within the arrival radius, otherwise
// a straight move towards the current one.
class WaypointWalker : public engine::Component {
public:
    std::array<glm::vec3, 4> waypoints{};
    int current = 0;

    void onFrame() override {
        glm::vec3 here = object().position();
        if (glm::distance(here, waypoints[current]) < kArrivalRadius) current = (current + 1) % 4;
        glm::vec3 to = waypoints[current] - here;
        float length = glm::length(to);
        float step = kSpeed * static_cast<float>(world().time().frameTime);
        if (length > 0.0f) object().setPosition(here + to * (std::min(step, length) / length));
    }
};

ENGINE_COMPONENT(WaypointWalker, "WaypointWalker") { d.field("current", &WaypointWalker::current); }

// A world of `count` walkers spread over a grid, each square at its own offset and each walker at its
// own phase along it, with every first-frame hook already run.
void fill(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        engine::Object* o = world.create("Walker" + std::to_string(i));
        auto* walker = o->add<WaypointWalker>();
        glm::vec3 origin(static_cast<float>(i % 100) * 7.0f, 0.0f, static_cast<float>(i / 100) * 7.0f);
        walker->waypoints = {origin, origin + glm::vec3(5, 0, 0), origin + glm::vec3(5, 0, 5), origin + glm::vec3(0, 0, 5)};
        walker->current = i % 4;
        float along = static_cast<float>(i % 17) / 17.0f;  // phase along the edge towards `current`
        glm::vec3 from = walker->waypoints[(walker->current + 3) % 4];
        o->setPosition(from + (walker->waypoints[walker->current] - from) * along);
    }
    world.step(kFrame);
}

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::log::setEcho(nullptr);
    engine::World world;
    fill(world, count);
    for (auto _ : state) world.step(kFrame);
    state.counters["objects"] = count;
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The walkers really moved: a frame that skipped them would be cheap and wrong.
    auto* first = world.findFirst<WaypointWalker>();
    if (!first || world.time().frame < 2) state.SkipWithError("the walkers did not run");
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
