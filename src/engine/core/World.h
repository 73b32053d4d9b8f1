#pragma once
// One engine instance: the entry point to its objects and scenes, the frame, time, routines, delayed
// calls and the per-world services. The jobs themselves live in the classes it owns: the handle table,
// the lifecycle steps, the scheduler and the scene loader.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/HandleTable.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class LoadOperation;
class Prefs;
struct ClassInfo;

// Assets loaded from a data folder, by type and path under it. Worlds of one data folder may share
// one (runs that start many worlds, such as fuzzing): each asset is then read once however many
// worlds use it, and a broken one is named once, when it is first loaded.
struct AssetCache {
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> loaded;
};

struct WorldOptions {
    std::filesystem::path dataDir;  // the game's data folder
    // The store the world uses; an in-memory one when null. Not owned.
    Prefs* prefs = nullptr;
    // Finish background parsing within the frame it is asked for (headless runs stay repeatable);
    // windowed runs let it take as many frames as it takes.
    bool waitForLoads = true;
    // Something draws the world after each frame (a window): video players then decode the picture
    // for their position every frame. Headless runs show no pictures and so decode none.
    bool showsPictures = false;
    // The cache of loaded assets; a world of its own when null.
    std::shared_ptr<AssetCache> assets = nullptr;
    // The cache of parsed scene files; a world of its own when null.
    std::shared_ptr<ParsedScenes> parsedScenes = nullptr;
};

namespace detail {
std::size_t nextServiceSlot();
// One slot number per service type, the same in every world.
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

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
    bool showsPictures() const { return options_.showsPictures; }

    // --- objects -------------------------------------------------------------------------------
    // A new object, a root of the active scene or a child of `parent`, live at once. Made while a
    // scene is unloaded, a root joins the scene that comes (a child of an object being destroyed
    // becomes such a root, with a warning line), never the scene being freed.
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
    // The same into the top scene, which stays after every other scene in find order: its canvases
    // are drawn over every other of the same sort order and hit first (the views of services that
    // cover the app).
    void keepOnTop(Object* object);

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
    // Every object the world holds: live ones, templates, and trees still being built.
    std::size_t objectCount() const { return objects_.size(); }

    // --- templates and assets ------------------------------------------------------------------
    // The root of the template file under data/, loaded once; throws SceneFileError on bad data.
    Object* loadTemplate(const std::string& path);
    std::shared_ptr<const void> asset(std::type_index type, const std::string& path,
                                      std::shared_ptr<const void> (*load)(const std::string&, const std::string&));

    // --- scenes --------------------------------------------------------------------------------
    // Reads data/build.json: {"scenes": [{"name": "...", "file": "scenes/X.json"}, ...]} and hands the
    // document to every build-data reader (the physics layer table, the app's settings); throws
    // SceneFileError on bad data.
    void loadBuildList();
    void setBuildList(std::vector<BuildEntry> list) { loader_.setBuildList(std::move(list)); }
    const std::vector<BuildEntry>& buildList() const { return loader_.buildList(); }
    int buildIndexOf(const std::string& name) const { return loader_.buildIndexOf(name); }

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

    Scene* activeScene() const { return loader_.activeScene(); }
    std::string activeSceneName() const;
    int activeSceneIndex() const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return loader_.scenes(); }
    Scene* findScene(const std::string& name) const { return loader_.findScene(name); }

    // Told after every scene change with the scene that was active before (null for none; its record,
    // with name and build index, lives until the handlers have returned; its objects are gone) and
    // the new one. `who` names the handler in its error lines.
    using SceneChangedHandler = SceneLoader::SceneChangedHandler;
    int onActiveSceneChanged(SceneChangedHandler handler, std::string who = {});
    void removeSceneChangedHandler(int id);

    // --- the frame -----------------------------------------------------------------------------
    // Runs one frame of `dt` unscaled seconds, in the engine's fixed order.
    void step(double dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Runs `action` on the main thread in the next frame's posted-work step; callable from any thread.
    void post(std::function<void()> action);
    // The same, dropped when `owner` is gone by the time the frame runs it (callbacks of services
    // that outlive the objects that asked for them); errors name the owner.
    void post(const Component& owner, std::function<void()> action);
    void post(const Object& owner, std::function<void()> action);
    // The same for an owner's handle (a Ref taken on the main thread): what another thread holds
    // instead of the owner itself, which may be gone by the time it posts.
    void post(const RefBase& owner, std::function<void()> action);
    // Work of the engine's own services at a fixed point of every frame, outside any component:
    //   Start    first, even while the app is paused (services that keep time);
    //   Input    the input kits update, before loads complete;
    //   Move     after first frames: bodies move;
    //   Physics  after the bodies' movement, before trigger events;
    //   Triggers trigger events;
    //   Posted   with the posted work, after routines.
    // `name` labels its error line. Returns an id for removal.
    enum class FramePhase { Start, Input, Move, Physics, Triggers, Posted };
    int addFrameStep(FramePhase phase, std::string name, std::function<void(double dt)> step);
    void removeFrameStep(int id);
    // The app goes to the background (true) or comes back: every live component hears it, then the
    // store is saved when it goes. While paused, frames run only their start steps.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // --- lifecycle -----------------------------------------------------------------------------
    // A step run after onCreate of every component of class T created in this world, inside the
    // error boundary (named by `name`); with an owner, it ends when the owner is gone. Returns an id
    // for removal.
    template <class T>
    int addCreateStep(std::string name, std::function<void(T&)> step, const Component* owner = nullptr) {
        return lifecycle_.addCreateStep(
            typeid(T), std::move(name), [step = std::move(step)](Component& c) { step(static_cast<T&>(c)); }, owner);
    }
    void removeCreateStep(int id) { lifecycle_.removeCreateStep(id); }

    // --- routines and delayed calls ------------------------------------------------------------
    RoutineId startRoutine(Component& owner, Routine routine, std::string_view name) {
        return scheduler_.startRoutine(owner, std::move(routine), name);
    }
    void stopRoutine(RoutineId id) { scheduler_.stopRoutine(id); }
    void stopRoutines(const Component& owner) { scheduler_.stopRoutines(owner); }
    std::size_t routineCount() const { return scheduler_.routineCount(); }
    void callLater(Component& owner, const std::string& method, double delay, double rate) {
        scheduler_.callLater(owner, method, delay, rate);
    }
    void cancelCalls(const Component& owner, const std::string& method) { scheduler_.cancelCalls(owner, method); }

    // --- services ------------------------------------------------------------------------------
    // The world's one service of type T (physics, input kits, the app's services, the wall clock, or
    // any other kind defined outside the core), made on first use: T(World&) when it has that
    // constructor, else T(). Services live until the world's objects are gone.
    template <class T>
    T& service() {
        const std::size_t slot = detail::serviceSlot<T>();
        if (slot < services_.size() && services_[slot]) return *static_cast<T*>(services_[slot]->get());
        auto holder = std::make_unique<Held<T>>(*this);
        T& made = holder->value;
        keepService(slot, std::move(holder));
        return made;
    }
    // Null when no service of type T was made yet.
    template <class T>
    T* findService() const {
        const std::size_t slot = detail::serviceSlot<T>();
        return slot < services_.size() && services_[slot] ? static_cast<T*>(services_[slot]->get()) : nullptr;
    }
    // A service kind every world makes when it starts (for instance one whose data must be checked
    // when the build list is read). Process-wide: call it from a static initialiser.
    static bool addStandardService(void (*make)(World&));
    // Called with the build document at every loadBuildList (its error ends the load), and at once
    // when one was read before (its error is then an error line).
    using BuildDataReader = std::function<void(const nlohmann::json& build, const std::filesystem::path& dataDir)>;
    void addBuildDataReader(std::string name, BuildDataReader reader);

    Prefs& prefs() { return *prefs_; }
    std::uint32_t id() const { return handles_.worldId(); }

    // Handle table, for Ref.
    void* resolve(const RefBase& ref) const { return handles_.resolve(ref); }

private:
    friend class Object;
    friend class Component;
    friend class SceneBuilder;
    friend class SceneLoader;

    struct ServiceHolder {
        virtual ~ServiceHolder() = default;
        virtual void* get() = 0;
    };
    template <class T>
    struct Held : ServiceHolder {
        // Made in place: a service may hand out its own address while it is made (frame steps).
        explicit Held(World& world)
            requires std::is_constructible_v<T, World&>
            : value(world) {}
        explicit Held(World&)
            requires(!std::is_constructible_v<T, World&>)
            : value() {}
        void* get() override { return &value; }
        T value;
    };
    void keepService(std::size_t slot, std::unique_ptr<ServiceHolder> holder);

    Object* newObject(const std::string& name);            // detached: no scene, not live
    // `info`: the component's class when the caller knows it already.
    void registerComponent(Object& owner, Component& component, const ClassInfo* info = nullptr);
    void makeLive(Object& root, Scene* scene, Object* parent);  // attach a detached tree and run hooks
    void deleteTree(Object* root);                          // destroy hooks, handles, storage
    void discardDetached(Object* root);                     // no hooks: a build that failed
    static std::vector<Object*> treeOf(Object* root);       // the root and its subtree, in hierarchy order
    void freeStorage(const std::vector<Object*>& objects);
    void retireComponents(const std::vector<Component*>& components);
    void onDeactivated(Object& object);
    void moveRoot(Object* object, Scene& scene);  // a live root into another scene's roots
    void runPosted();
    void runDestroys();
    void runFrameSteps(FramePhase phase);

    WorldOptions options_;
    HandleTable handles_;
    std::unique_ptr<Prefs> ownPrefs_;
    Prefs* prefs_;
    Time time_;
    bool paused_ = false;

    std::vector<std::unique_ptr<Object>> objects_;  // each object knows its index here
    Lifecycle lifecycle_;
    Scheduler scheduler_{time_};
    SceneLoader loader_;
    std::map<std::string, Object*> templates_;
    std::set<std::string> templatesLoading_;  // paths whose load is under way, to refuse a loop
    std::shared_ptr<AssetCache> assets_;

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

    struct FrameStep {
        int id;
        FramePhase phase;
        std::string label;  // names the step in its error line
        std::function<void(double)> run;
    };
    std::vector<std::shared_ptr<const FrameStep>> frameSteps_;
    int nextFrameStepId_ = 1;

    struct Reader {
        std::string name;
        BuildDataReader read;
    };
    std::vector<Reader> buildReaders_;
    std::shared_ptr<const nlohmann::json> buildDocument_;  // the last one read
    std::vector<std::unique_ptr<ServiceHolder>> services_;  // by slot
    std::vector<std::size_t> serviceOrder_;                  // slots in the order made
};

}  // namespace engine
