#pragma once
// The headless run's timeline: what happens, line by line with the simulated time, for a person to read.
// It only watches: the log echo, the world's scene-changed handlers and a start-of-frame step that
// reads the clock, the analytics record, the ad simulation's observer and a look at the UI after each
// frame. Nothing it does reaches the game.
//
// What counts as a panel: an object directly under an object with a Canvas, or one level deeper (the
// pages of a popup, the hints on a control panel). Of a panel and its sub-panels shown or hidden
// together, only the outer one is told.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "services/AdSimulation.h"
#include "services/Analytics.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace app {

class Timeline {
public:
    using Printer = std::function<void(const std::string&)>;
    // Lines go to `print`, which must be safe to call from any thread.
    explicit Timeline(Printer print);
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // A new world (a launch or a restart): the clock starts again and its scene changes are heard.
    // The world must not outlive the timeline.
    void attach(engine::World& world);
    // A scenario line about to run (main thread).
    void command(const std::string& text);
    // What changed in the analytics record and the UI since the last look (main thread, after a frame
    // or a command).
    void look(const engine::World& world);
    // Any thread.
    void logLine(const engine::LogLine& line);
    void adEntry(const services::AdSimulation::Entry& entry);
    // Analytics events not told yet (before a FAIL or ok line ends the run).
    void flushEvents();

    // The text of an analytics event and of an ad record entry as the timeline writes them.
    static std::string describeEvent(const services::Analytics::Event& event);
    static std::string describeAd(const services::AdSimulation::Entry& entry);

private:
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;  // the object's handle
    struct Panel {
        const engine::Object* object;
        bool visible;
    };
    // One line: the time stamp, a kind word and the text. Takes the lock.
    void line(const char* kind, const std::string& text);
    void lineLocked(const char* kind, const std::string& text);
    void flushEventsLocked();
    void collectPanels(const engine::Object& object, std::map<Key, Panel>& into, std::vector<Key>& order) const;

    Printer print_;
    std::mutex mutex_;
    std::atomic<double> now_{-1.0};  // unscaled seconds of the current frame; below 0: no app running
    std::size_t eventsTold_;
    std::map<Key, Panel> panels_;  // as the last look found them
};

}  // namespace app
