// Routines and delayed calls: deadlines in scaled or unscaled time, load waits, and the error line of
// a routine that throws.

#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Time comparisons allow for the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// Held by unique_ptr, so a reference to an entry stays good when a step starts another routine and
// the list grows under it.
struct Scheduler::RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine routine;
    std::string name;
    WaitSpec::Kind kind = WaitSpec::Kind::NextFrame;
    double deadline = 0.0;
    // A routine resumes only in a later frame than this one, so even a wait of 0 seconds lasts
    // until the next frame.
    std::uint64_t suspendedFrame = 0;
    std::shared_ptr<LoadOperation> load;
    bool stopped = false;
    // True while the routine's own code is on the call stack; its coroutine frame must not be
    // destroyed then.
    bool running = false;
};

// A rate above 0 repeats the call; any other rate makes it a single one.
struct Scheduler::DelayedCall {
    Component* owner;
    std::string method;
    double due;
    double rate;
    std::uint64_t createdFrame;
    bool cancelled = false;
};

Scheduler::Scheduler(const Time& time) : time_(time) {}
Scheduler::~Scheduler() = default;

void Scheduler::clear() {
    routines_.clear();
    delayedCalls_.clear();
}

// The delay counts in scaled time, so a scale of 0 holds the call back. With delay 0 it still
// waits for the next frame, through createdFrame.
void Scheduler::callLater(Component& owner, const std::string& method, double delay, double rate) {
    delayedCalls_.push_back(std::make_unique<DelayedCall>(
        DelayedCall{&owner, method, time_.sinceStart + delay, rate, time_.frame}));
}

// Only marks the calls: a method run by runDelayedCalls may cancel here, and erasing would shift
// the indexes of that walk.
void Scheduler::cancelCalls(const Component& owner, const std::string& method) {
    for (auto& call : delayedCalls_)
        if (call->owner == &owner && (method.empty() || call->method == method)) call->cancelled = true;
}

void Scheduler::forget(const Component& owner) {
    stopRoutines(owner);
    cancelCalls(owner, {});
}

void Scheduler::runDelayedCalls() {
    // Walk a fixed count, so calls added during the walk wait for the next frame.
    const std::size_t n = delayedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall& call = *delayedCalls_[i];
        if (call.cancelled || time_.frame <= call.createdFrame) continue;
        if (time_.sinceStart + kTimeEpsilon < call.due) continue;
        Component* owner = call.owner;
        if (call.rate > 0.0) {
            call.due += call.rate;
            // After a long frame the backlog is dropped: due 1.0, rate 0.1 and time 1.25 give 1.1,
            // which is raised to 1.25, so the call runs once now and again next frame.
            if (call.due < time_.sinceStart) call.due = time_.sinceStart;  // at most once a frame
        } else {
            call.cancelled = true;
        }
        callByName(*owner, call.method);
    }
    delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                       [](const auto& c) { return c->cancelled; }),
                        delayedCalls_.end());
}

RoutineId Scheduler::startRoutine(Component& owner, Routine routine, std::string_view name) {
    if (!routine) return 0;
    if (!owner.object().activeInTree()) {
        log::error("Routine '" + std::string(name.empty() ? "routine" : name) + "' could not be started: " +
                   owner.object().path() + " is inactive");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    entry->name = name.empty() ? std::string("routine") : std::string(name);
    RoutineEntry* raw = entry.get();
    // Listed before its first step, so that a stop issued from within that step finds the entry.
    routines_.push_back(std::move(entry));
    RoutineId id = raw->id;
    resume(*raw);
    // The id is returned even when the routine already ended in its first step; stopping it then
    // does nothing.
    return id;
}

// Runs one step of a routine: to its next wait, its end, or an error.
void Scheduler::resume(RoutineEntry& entry) {
    entry.running = true;
    Routine::Handle h = entry.routine.handle();
    Component* owner = entry.owner;
    h.resume();
    entry.running = false;
    if (h.done()) {
        // The error is kept in the coroutine's promise, so it must be reported before the reset
        // below destroys that frame.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                reportCallError(owner, entry.name, e.what());
            } catch (...) {
                reportCallError(owner, entry.name, "unknown error");
            }
        }
        entry.stopped = true;
    }
    // Reached at the routine's end, or when its own step stopped it; now that it is suspended, its
    // frame can go.
    if (entry.stopped) {
        entry.routine.reset();
        return;
    }
    const WaitSpec& wait = h.promise().wait;
    entry.kind = wait.kind;
    entry.suspendedFrame = time_.frame;
    entry.load = wait.load;
    switch (wait.kind) {
        // Counted from the moment of suspension, not from the last deadline, so repeated waits
        // drift: with frames of 0.03, a wait of 0.1 from 0 ends at 0.12 and the next is due at
        // 0.22.
        case WaitSpec::Kind::ScaledSeconds: entry.deadline = time_.sinceStart + wait.seconds; break;
        // Runs on while the app is paused, but World::step skips routines then, so the resume
        // comes with the first unpaused frame.
        case WaitSpec::Kind::RealSeconds: entry.deadline = time_.realSinceStart + wait.seconds; break;
        default: entry.deadline = 0.0; break;
    }
}

void Scheduler::runRoutines() {
    // Routines started during the walk have already run their first step and are left for the next
    // frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.stopped || !entry.routine || time_.frame <= entry.suspendedFrame) continue;
        bool due = false;
        switch (entry.kind) {
            case WaitSpec::Kind::NextFrame: due = true; break;
            case WaitSpec::Kind::ScaledSeconds: due = time_.sinceStart + kTimeEpsilon >= entry.deadline; break;
            case WaitSpec::Kind::RealSeconds: due = time_.realSinceStart + kTimeEpsilon >= entry.deadline; break;
            // A failed load ends the wait too, or the routine would hang; it has to check the
            // outcome itself.
            case WaitSpec::Kind::Load: due = !entry.load || entry.load->done() || entry.load->failed(); break;
        }
        if (due) resume(entry);
    }
    // An entry still running is kept, because resume() goes on using it after the step returns.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->stopped && !e->running; }),
                    routines_.end());
}

void Scheduler::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            // A running routine is destroyed once it suspends; others at once.
            if (!e->running) e->routine.reset();
        }
}

// World::onDeactivated calls this alone, so deactivating an object ends its routines but leaves
// its delayed calls scheduled; forget() ends both.
void Scheduler::stopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) e->routine.reset();
        }
}

// Stopped entries stay listed until the next runRoutines, so the list's size would count too many.
std::size_t Scheduler::routineCount() const {
    std::size_t n = 0;
    for (const auto& e : routines_)
        if (!e->stopped) ++n;
    return n;
}

}  // namespace engine
