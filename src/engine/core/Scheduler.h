#pragma once
// The world's timed work: routines by what they wait for, and delayed calls of methods by name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
struct Time;

using RoutineId = std::uint64_t;

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine to its first wait now; an owner inactive in the hierarchy refuses it with an
    // error line (id 0).
    RoutineId startRoutine(Component& owner, Routine routine, std::string_view name);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;

    void callLater(Component& owner, const std::string& method, double delay, double rate);
    void cancelCalls(const Component& owner, const std::string& method);  // empty: every call

    // Everything the owner scheduled ends: before its memory goes.
    void forget(const Component& owner);
    // The frame's step 5: delayed calls that are due, then routines that are due, each once at most.
    void runDelayedCalls();
    void runRoutines();
    // Teardown: routine frames are destroyed without resuming, nothing is called.
    void clear();

private:
    struct RoutineEntry;
    struct DelayedCall;
    void resume(RoutineEntry& entry);

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;
};

}  // namespace engine
