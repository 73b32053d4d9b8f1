// The headless run's timeline: time-stamped lines of scene changes, panels, analytics events, ad
// requests and shows, the game's log lines and the scenario's own lines.

#include "app/Timeline.h"

#include <cstdio>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace app {

// Writes time-stamped lines about a running world through one printer. The methods that write take
// the mutex, and those named Locked expect it to be held already, since one thread cannot take a
// std::mutex twice. Analytics events still waiting are written before any other line; eventsTold_
// counts them and starts at the record's present size, so older events stay untold. attach
// supplies the clock, and look compares the panels it finds with those of the look before. The
// printer runs under the lock, so it must not call back into the timeline.
Timeline::Timeline(Printer print)
    : print_(std::move(print)), eventsTold_(services::Analytics::instance().size()) {}

void Timeline::attach(engine::World& world) {
    // Set at once, so lines written before the world's first frame step already carry its time.
    now_ = world.time().realSinceStart;
    {
        std::lock_guard lock(mutex_);
        // With nothing remembered, panels visible in the new world count as newly shown at the
        // next look.
        panels_.clear();
    }
    // Reads the clock once the frame has advanced it, so lines written during the frame carry its time.
    world.addFrameStep(engine::World::FramePhase::Start, "timeline clock",
                       [this, &world](double) { now_ = world.time().realSinceStart; });
    world.onActiveSceneChanged([this](engine::Scene*, engine::Scene* next) {
        if (next) line("scene", next->name());
    });
}

void Timeline::command(const std::string& text) { line(">", text); }

void Timeline::logLine(const engine::LogLine& l) { line(engine::log::levelName(l.level), l.text); }

void Timeline::adEntry(const services::AdSimulation::Entry& entry) { line("ad", describeAd(entry)); }

void Timeline::flushEvents() {
    std::lock_guard lock(mutex_);
    flushEventsLocked();
}

void Timeline::line(const char* kind, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Events logged before this line come before it.
    flushEventsLocked();
    lineLocked(kind, text);
}

void Timeline::lineLocked(const char* kind, const std::string& text) {
    char stamp[32];
    // Read once, so the sign test and the printed number agree even if the clock step changes now_
    // in between.
    const double now = now_;
    if (now < 0.0)
        std::snprintf(stamp, sizeof stamp, "%9s", "");
    else
        std::snprintf(stamp, sizeof stamp, "%7.2f s", now);
    // Both stamps are 9 characters wide, so the kinds line up: 12.5 gives 7 characters of number,
    // "  12.50", and 2 of unit. The text is added outside the fixed buffer and is not cut.
    char head[48];
    std::snprintf(head, sizeof head, "%s  %-7s ", stamp, kind);
    print_(head + text);
}

void Timeline::flushEventsLocked() {
    const auto& analytics = services::Analytics::instance();
    if (analytics.size() <= eventsTold_) return;
    // An event carries the time of this flush, not the moment it was logged.
    for (const auto& event : analytics.since(eventsTold_)) {
        ++eventsTold_;
        lineLocked("event", describeEvent(event));
    }
}

std::string Timeline::describeEvent(const services::Analytics::Event& event) {
    std::string text = event.name;
    for (const auto& [key, value] : event.params) {
        text += "  " + key + "=";
        // Any value that is not a string is read as a 64-bit integer; std::get would throw for
        // another kind.
        if (const auto* s = std::get_if<std::string>(&value))
            text += *s;
        else
            text += std::to_string(std::get<std::int64_t>(value));
    }
    return text;
}

std::string Timeline::describeAd(const services::AdSimulation::Entry& e) {
    using Kind = services::AdSimulation::Entry::Kind;
    std::string text = std::string(services::networkName(e.network)) + " " + services::formatName(e.format) +
                       (e.kind == Kind::Request ? " request" : " show");
    if (!e.unitId.empty()) text += "  unit=" + e.unitId;
    // A show ends here, so the child-directed mark and the extras are written for requests only.
    if (e.kind == Kind::Show) return text + "  ends " + (e.outcome.empty() ? std::string("(unknown)") : e.outcome);
    if (!e.childDirected.empty()) text += "  child-directed=" + e.childDirected;
    for (const auto& [key, value] : e.extras) text += "  " + key + "=" + value;
    return text;
}

void Timeline::collectPanels(const engine::Object& object, std::map<Key, Panel>& into,
                             std::vector<Key>& order) const {
    auto add = [&](const engine::Object& o) {
        engine::RefBase h = engine::handleOf(&o);
        Key key{h.world, h.slot, h.generation};
        // With one Canvas inside another, an object can be met both as a page and as a panel.
        // emplace refuses the second, so order holds each key once.
        if (into.emplace(key, Panel{&o, o.activeInTree()}).second) order.push_back(key);
    };
    if (object.get<engine::Canvas>()) {
        for (const engine::Object* panel : object.children()) {
            add(*panel);
            for (const engine::Object* page : panel->children()) add(*page);
        }
    }
    for (const engine::Object* child : object.children()) collectPanels(*child, into, order);
}

void Timeline::look(const engine::World& world) {
    std::map<Key, Panel> found;
    std::vector<Key> order;  // hierarchy order, scenes in load order
    for (const auto& scene : world.scenes())
        for (const engine::Object* root : scene->roots()) collectPanels(*root, found, order);

    std::lock_guard lock(mutex_);
    flushEventsLocked();
    // Whether the object's parent changed the same way in this look: then the parent's line tells it.
    auto parentChanged = [&](const engine::Object& o, bool nowVisible) {
        const engine::Object* parent = o.parent();
        if (!parent) return false;
        engine::RefBase h = engine::handleOf(parent);
        auto now = found.find({h.world, h.slot, h.generation});
        if (now == found.end() || now->second.visible != nowVisible) return false;
        auto before = panels_.find(now->first);
        // A parent first seen now counts as changed only if it is visible. When a popup opens
        // together with its page, only the popup is told; when a page changes inside an open
        // popup, the popup's state is the same as before and the page gets its own line.
        return before == panels_.end() ? nowVisible : before->second.visible != nowVisible;
    };
    for (const Key& key : order) {
        const Panel& panel = found.at(key);
        auto before = panels_.find(key);
        const bool wasVisible = before != panels_.end() && before->second.visible;
        if (panel.visible == wasVisible) continue;
        // An object first seen hidden was never on screen: nothing to tell.
        if (!panel.visible && before == panels_.end()) continue;
        if (parentChanged(*panel.object, panel.visible)) continue;
        lineLocked(panel.visible ? "shows" : "hides", panel.object->path());
    }
    // The object pointers kept here may dangle by the next look, so from panels_ only the keys and
    // the visible flags may be read.
    panels_ = std::move(found);
}

}  // namespace app
