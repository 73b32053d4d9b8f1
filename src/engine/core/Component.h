#pragma once
// The base of every behaviour attached to an object: enabled flag, lifecycle hooks, routines and
// delayed calls.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class World;
class Collider;
class Routine;
struct ClassInfo;

using RoutineId = std::uint64_t;

class Component {
public:
    Component() = default;
    // A copy takes the field values and the enabled flag; identity and lifecycle state start afresh.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Lifecycle hooks, called by the engine on the main thread.
    virtual void onCreate() {}      // once, when the object is first active in the hierarchy
    virtual void onEnable() {}      // each time it becomes enabled and active
    virtual void onFirstFrame() {}  // once, before its first onFrame
    virtual void onFrame() {}       // every frame while enabled and active
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onAppPause(bool /*paused*/) {}

    Object& object() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool activeAndEnabled() const;
    const ClassInfo& classInfo() const { return *info_; }
    const std::string& className() const;

    // Starts a routine owned by this component: it runs to its first wait now and ends with the
    // owner's deactivation or destruction. An inactive owner refuses it with an error line.
    RoutineId startRoutine(Routine routine, std::string_view name = {});
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls a registered method without arguments by its name, after `delay` seconds of scaled time,
    // then every `rate` seconds when rate > 0; cancelled by cancelCalls or the owner's destruction.
    void callLater(const std::string& method, double delay);
    void callRepeating(const std::string& method, double delay, double rate);
    void cancelCalls(const std::string& method = {});  // empty: every call of this component

private:
    friend class Object;
    friend class World;
    friend class SceneBuilder;
    friend class Lifecycle;
    friend RefBase handleOf(const Component*);
    Object* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
    RefBase handle_;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool firstFrameDone_ = false;
};

}  // namespace engine
