#pragma once
// One engine instance: its objects and scenes, the frame, time, routines, delayed calls and services.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/AppServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/WallClock.h"

namespace engine {

class LoadOperation;
class Physics;
class Prefs;
struct ClassInfo;

struct WorldOptions {
    std::filesystem::path dataDir;  // the game's data folder
    // The store the world uses; an in-memory one when null. Not owned.
    Prefs* prefs = nullptr;
    // Finish background parsing within the frame it is asked for (headless runs stay repeatable);
    // windowed runs let it take as many frames as it takes.
    bool waitForLoads = true;
};

struct BuildEntry {
    std::string name;
    std::string file;  // under data/
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static game code reaches; the newest world is current until another is made so.
    static World& current();
    static World* currentOrNull();
    void makeCurrent();

    // --- objects -------------------------------------------------------------------------------
    // A new object, a root of the active scene or a child of `parent`, live at once.
    Object* create(const std::string& name, Object* parent = nullptr);
    // A deep copy of `original` and its subtree, live in the active scene (or under `parent`):
    // references inside the copied tree point to the copies, references outside it are kept.
    Object* clone(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                  Object* parent = nullptr);
    Object* clone(const Object& original, Object* parent = nullptr);
    // Marks the object (and its subtree) for destruction at the end of this frame, or once `delay`
    // seconds of scaled time have passed.
    void destroy(Object* object, double delay = 0.0);
    void destroy(Component* component);
    // Moves a root object into the scene of objects that outlive scene changes.
    void keepAcrossScenes(Object* object);

    // The first live component of type T on an object active in the hierarchy, scenes in load order,
    // objects in hierarchy order.
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        walkActive([&](Object& o) {
            found = o.get<T>();
            return found != nullptr;
        });
        return found;
    }
    Component* findFirst(const ClassInfo& type) const;
    Component* findFirstWhere(const ClassInfo& type, const std::function<bool(Component&)>& test) const;
    Object* findObject(const std::string& name) const;  // first active object of that name
    // Visits active objects in find order until `visit` returns true.
    void walkActive(const std::function<bool(Object&)>& visit) const;

    // --- templates and assets ------------------------------------------------------------------
    // The root of the template file under data/, loaded once; throws SceneFileError on bad data.
    Object* loadTemplate(const std::string& path);
    std::shared_ptr<const void> asset(std::type_index type, const std::string& path,
                                      std::shared_ptr<const void> (*load)(const std::string&, const std::string&));

    // --- scenes --------------------------------------------------------------------------------
    // Reads data/build.json: {"scenes": [{"name": "...", "file": "scenes/X.json"}, ...]}, and the
    // physics layer table from data/physics.json when there is one (Physics::loadLayerTable).
    void loadBuildList();
    void setBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;

    // Loads a scene in single mode at the start of the next frame. False (with an error line) when
    // the scene is not in the build list.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Parses off the main thread and builds the objects on it once activation is allowed.
    // Null (with an error line) when the scene is not in the build list.
    std::shared_ptr<LoadOperation> loadSceneInBackground(const std::string& name);
    std::shared_ptr<LoadOperation> loadSceneInBackground(int buildIndex);
    // Builds a scene from a document right now (tests); throws SceneFileError on bad data.
    Scene* loadSceneNow(const nlohmann::json& document, const std::string& name, const std::string& file = "<memory>");

    Scene* activeScene() const { return activeScene_; }
    std::string activeSceneName() const;
    int activeSceneIndex() const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* findScene(const std::string& name) const;

    using SceneChangedHandler = std::function<void(Scene* previous, Scene* next)>;
    int onActiveSceneChanged(SceneChangedHandler handler);
    void removeSceneChangedHandler(int id);

    // --- the frame -----------------------------------------------------------------------------
    // Runs one frame of `dt` unscaled seconds, in the engine's fixed order.
    void step(double dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Runs `action` on the main thread in the next frame's posted-work step; callable from any thread.
    void post(std::function<void()> action);
    // The same, dropped when `owner` is gone by the time the frame runs it (callbacks of services
    // that outlive the objects that asked for them).
    void post(const Component& owner, std::function<void()> action);
    void post(const Object& owner, std::function<void()> action);
    // Bodies' movement and trigger events; its layer table decides which layers meet.
    Physics& physics() { return *physics_; }
    // Work of the engine's own services at a fixed point of every frame, outside any component.
    // Start steps run first, even while the app is paused (services that keep time); input steps
    // right after the frame's input is read, while the app runs (the UI event system); physics steps
    // after the bodies' movement and before trigger events; posted steps with the posted work, after
    // routines. `name` labels its error line. Returns an id for removal.
    enum class FramePhase { Start, Input, Physics, Posted };
    int addFrameStep(FramePhase phase, std::string name, std::function<void(double dt)> step);
    void removeFrameStep(int id);
    // The app goes to the background (true) or comes back: every live component hears it, and the
    // store is saved when it goes. While paused, frames run only their start steps.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // --- routines and delayed calls ------------------------------------------------------------
    RoutineId startRoutine(Component& owner, Routine routine, std::string_view name);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;
    void callLater(Component& owner, const std::string& method, double delay, double rate);
    void cancelCalls(const Component& owner, const std::string& method);

    // --- services ------------------------------------------------------------------------------
    Prefs& prefs() { return *prefs_; }
    TouchInput& input() { return input_; }
    AppServices& app() { return app_; }
    WallClock& clock() { return clock_; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    std::uint32_t id() const { return id_; }

    // Handle table, for Ref.
    void* resolve(const RefBase& ref) const;

private:
    friend class Object;
    friend class Component;
    friend class SceneBuilder;
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    struct RoutineEntry;
    struct DelayedCall;

    RefBase allocateHandle(void* target);
    void releaseHandle(const RefBase& ref);
    Object* newObject(const std::string& name);            // detached: no scene, not live
    void registerComponent(Object& owner, Component& component);
    void makeLive(Object& root, Scene* scene, Object* parent);  // attach a detached tree and run hooks
    void deleteTree(Object* root);                          // destroy hooks, handles, storage
    void discardDetached(Object* root);                     // no hooks: a build that failed
    static std::vector<Object*> treeOf(Object* root);       // the root and its subtree, in hierarchy order
    void freeStorage(const std::vector<Object*>& objects);
    void retireComponents(const std::vector<Component*>& components);
    void onDeactivated(Object& object);
    void completeLoad(LoadOperation& load);
    void unloadAllBut(Scene* keep);
    void awaitFirstFrame(Component& component);
    void runFirstFrames();
    void runFrames();
    void runDelayedCalls();
    void runRoutines();
    void runPosted();
    void runDestroys();
    void updateLoads();
    std::shared_ptr<const nlohmann::json> parseSceneFile(const std::string& file) const;
    int buildIndexForLoad(const std::string& name) const;
    std::shared_ptr<LoadOperation> newLoad(int buildIndex);
    void resumeEntry(RoutineEntry& entry);

    WorldOptions options_;
    std::uint32_t id_;
    std::unique_ptr<Prefs> ownPrefs_;
    Prefs* prefs_;
    Time time_;
    TouchInput input_;
    AppServices app_;
    WallClock clock_;
    bool paused_ = false;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::map<const Object*, std::size_t> objectIndex_;
    std::vector<Component*> components_;  // creation order; nulled on destruction, compacted later
    std::vector<Component*> firstFramePending_;
    std::vector<Component*> framed_;  // past their first frame, in that order: the per-frame walk
    bool listsHaveGaps_ = false;  // components_ holds nulls of retired components

    std::vector<BuildEntry> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    std::vector<std::shared_ptr<LoadOperation>> loads_;  // asked for, not yet done, in order
    mutable std::map<std::string, std::shared_ptr<const nlohmann::json>> parsedScenes_;
    std::map<std::string, Object*> templates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
    std::vector<std::pair<int, SceneChangedHandler>> sceneHandlers_;
    int nextHandlerId_ = 1;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;

    struct PendingDestroy {
        RefBase target;
        bool isObject;
        double due;
    };
    std::vector<PendingDestroy> destroys_;

    struct Posted {
        RefBase owner;  // empty: unowned
        std::function<void()> action;
    };
    std::mutex postedMutex_;
    std::vector<Posted> posted_;
    std::unique_ptr<Physics> physics_;
    struct FrameStep {
        int id;
        FramePhase phase;
        std::string name;
        std::function<void(double)> run;
    };
    std::vector<FrameStep> frameSteps_;
    int nextFrameStepId_ = 1;
    void runFrameSteps(FramePhase phase);
};

}  // namespace engine
