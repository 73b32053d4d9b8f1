// The engine instance: object storage, copies, the frame in its fixed order, posted work and services.

#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneBuilder.h"

namespace engine {

namespace {

World* g_current = nullptr;

// Time comparisons allow for the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;

std::vector<void (*)(World&)>& standardServices() {
    static std::vector<void (*)(World&)> makers;
    return makers;
}

}  // namespace

std::size_t detail::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// --- lifetime -------------------------------------------------------------------------------------

World::World(WorldOptions options)
    : options_(std::move(options)),
      loader_(*this, options_.dataDir, options_.waitForLoads, options_.parsedScenes),
      assets_(options_.assets ? options_.assets : std::make_shared<AssetCache>()) {
    if (options_.prefs) {
        prefs_ = options_.prefs;
    } else {
        ownPrefs_ = std::make_unique<Prefs>();
        prefs_ = ownPrefs_.get();
    }
    makeCurrent();
    for (auto make : standardServices()) make(*this);
}

World::~World() {
    // Components hear nothing on teardown: the app is gone, not the objects' scenes.
    scheduler_.clear();
    loader_.clear();
    objects_.clear();
    // Services go after the objects that use them, the newest first.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
    // An owned store clears the current-store pointer itself when it dies with the world.
    if (g_current == this) g_current = nullptr;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no engine instance is running");
    return *g_current;
}
World* World::currentOrNull() { return g_current; }

void World::makeCurrent() {
    g_current = this;
    prefs_->makeCurrent();
}

void throwAbsent(const char* what) { throw SceneDataError(what); }

RefBase handleOf(const Object* object) { return object->handle_; }
RefBase handleOf(const Component* component) { return component->handle_; }

// --- services -------------------------------------------------------------------------------------

bool World::addStandardService(void (*make)(World&)) {
    standardServices().push_back(make);
    return true;
}

void World::keepService(std::size_t slot, std::unique_ptr<ServiceHolder> holder) {
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(holder);
    serviceOrder_.push_back(slot);
}

void World::addBuildDataReader(std::string name, BuildDataReader reader) {
    buildReaders_.push_back(Reader{std::move(name), std::move(reader)});
    if (buildDocument_) {
        const Reader& added = buildReaders_.back();
        guardedCall(added.name, [&] { added.read(*buildDocument_, options_.dataDir); });
    }
}

// --- objects --------------------------------------------------------------------------------------

Object* World::newObject(const std::string& name) {
    auto owned = std::make_unique<Object>(*this, name);
    Object* raw = owned.get();
    raw->handle_ = handles_.allocate(raw, true);
    raw->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    return raw;
}

void World::registerComponent(Object& owner, Component& component, const ClassInfo* info) {
    component.object_ = &owner;
    component.handle_ = handles_.allocate(static_cast<Component*>(&component), false);
    component.info_ = info ? info : &Registry::instance().classFor(typeid(component));
}

Object* World::create(const std::string& name, Object* parent) {
    Object* object = newObject(name);
    makeLive(*object, parent ? parent->scene_ : activeScene(), parent);
    return object;
}

Object* World::clone(const Object& original, Object* parent) {
    return clone(original, original.position(), original.rotation(), parent);
}

Object* World::clone(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                     Object* parent) {
    std::map<std::uint32_t, RefBase> remap;  // original slot -> copy's handle
    std::vector<Component*> copies;
    std::function<Object*(const Object&, Object*)> copyTree = [&](const Object& from, Object* into) {
        Object* to = newObject(from.name());
        remap[from.handle_.slot] = to->handle_;
        to->tag = from.tag;
        to->layer = from.layer;
        to->ownActive_ = from.ownActive_;
        to->localPosition = from.localPosition;
        to->localRotation = from.localRotation;
        to->localScale = from.localScale;
        if (into) {
            to->parent_ = into;
            into->children_.push_back(to);
        }
        for (const auto& c : from.components_) {
            const ClassInfo& info = c->classInfo();
            if (!info.clone) throw SceneDataError("the component " + info.name + " cannot be copied");
            std::unique_ptr<Component> copy = info.clone(*c);
            Component* raw = copy.get();
            registerComponent(*to, *raw);
            to->components_.push_back(std::move(copy));
            remap[c->handle_.slot] = raw->handle_;
            copies.push_back(raw);
        }
        for (const Object* child : from.children_) copyTree(*child, to);
        return to;
    };
    Object* root = copyTree(original, nullptr);
    // References into the copied tree move to the copies; the rest stay as they are.
    for (Component* c : copies) {
        for (const FieldInfo* f : c->classInfo().allFields()) {
            f->type->visitRefs(f->address(c), [&](RefBase& ref) {
                if (ref.world != id() || !resolve(ref)) return;
                auto it = remap.find(ref.slot);
                if (it != remap.end()) ref = it->second;
            });
        }
    }
    root->localPosition = position;
    root->localRotation = rotation;
    if (parent) {
        // Placement is given in world space.
        makeLive(*root, parent->scene_, parent);
        root->setPosition(position);
        root->setRotation(rotation);
    } else {
        makeLive(*root, activeScene(), nullptr);
    }
    return root;
}

void World::makeLive(Object& root, Scene* scene, Object* parent) {
    if (parent && parent->dying_) {
        // Its parent's storage is about to go: the newcomer lives on as a root instead.
        log::warning("'" + root.name() + "' was made under " + parent->path() +
                     " while that is being destroyed; it becomes a root of the active scene");
        parent = nullptr;
        scene = activeScene();
    }
    Scene* home = parent ? parent->scene_ : &loader_.sceneForNewRoot(scene);
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
    } else {
        home->roots_.push_back(&root);
    }
    std::vector<Object*> tree = treeOf(&root);
    for (Object* o : tree) {
        o->live_ = true;
        o->scene_ = home;
        for (auto& c : o->components_) lifecycle_.track(*c);
    }
    root.refreshActive();
}

void World::destroy(Object* object, double delay) {
    if (!object || object->world_ != this) return;
    destroys_.push_back(PendingDestroy{object->handle_, true, time_.sinceStart + delay});
}

void World::destroy(Component* component) {
    if (!component) return;
    destroys_.push_back(PendingDestroy{component->handle_, false, time_.sinceStart});
}

void World::keepAcrossScenes(Object* object) {
    if (!object || !object->live_) return;
    if (object->parent_) {
        log::warning("only a root object can be kept across scene changes: " + object->path());
        return;
    }
    moveRoot(object, loader_.keptScene());
}

void World::keepOnTop(Object* object) {
    if (!object || !object->live_) return;
    if (object->parent_) {
        log::warning("only a root object can be kept on top: " + object->path());
        return;
    }
    moveRoot(object, loader_.topScene());
}

void World::moveRoot(Object* object, Scene& scene) {
    if (object->scene_ == &scene) return;
    loader_.dropRoot(*object);
    scene.roots_.push_back(object);
    for (Object* o : treeOf(object)) o->scene_ = &scene;
}

void World::walkActive(const std::function<bool(Object&)>& visit) const {
    std::function<bool(Object&)> walk = [&](Object& o) {
        if (!o.activeInTree_ || o.destroyPending_) return false;
        if (visit(o)) return true;
        for (Object* c : o.children_)
            if (walk(*c)) return true;
        return false;
    };
    for (const auto& scene : scenes())
        for (Object* root : scene->roots_)
            if (walk(*root)) return;
}

Component* World::findFirst(const ClassInfo& type) const {
    return findFirstWhere(type, [](Component&) { return true; });
}

Component* World::findFirstWhere(const ClassInfo& type, const std::function<bool(Component&)>& test) const {
    Component* found = nullptr;
    walkActive([&](Object& o) {
        for (const auto& c : o.components_)
            if (type.isInstance(c.get()) && test(*c)) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

Object* World::findObject(const std::string& name) const {
    Object* found = nullptr;
    walkActive([&](Object& o) {
        if (o.name() == name) found = &o;
        return found != nullptr;
    });
    return found;
}

void World::onDeactivated(Object& object) {
    for (auto& c : object.components_) scheduler_.stopRoutines(*c);
}

// Destroy hooks run for the whole tree first, then the storage goes, so no hook sees a half-deleted
// tree. Index walks: a hook may add components.
void World::deleteTree(Object* root) {
    std::vector<Object*> order = treeOf(root);
    for (Object* o : order) o->dying_ = true;
    for (Object* o : order)
        for (std::size_t i = 0; i < o->components_.size(); ++i) lifecycle_.disable(*o->components_[i]);
    for (Object* o : order)
        for (std::size_t i = 0; i < o->components_.size(); ++i) lifecycle_.destroy(*o->components_[i]);
    // Detach the root from its parent or scene.
    if (root->parent_) {
        auto& siblings = root->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
    } else {
        loader_.dropRoot(*root);
    }
    std::vector<Component*> retiring;
    for (Object* o : order)
        for (auto& c : o->components_) retiring.push_back(c.get());
    retireComponents(retiring);
    for (Object* o : order) {
        handles_.release(o->handle_);
        for (auto it = templates_.begin(); it != templates_.end(); ++it)
            if (it->second == o) {
                templates_.erase(it);
                break;
            }
    }
    freeStorage(order);
}

// Ends everything the components scheduled and takes them out of the frame's lists and the handle
// table, in one pass over the lists however many there are. Call it before their memory is freed.
void World::retireComponents(const std::vector<Component*>& retiring) {
    if (retiring.empty()) return;
    for (Component* c : retiring) {
        scheduler_.forget(*c);
        handles_.release(c->handle_);
    }
    lifecycle_.untrack(std::unordered_set<Component*>(retiring.begin(), retiring.end()));
}

// Nothing points into these objects any more, so their order does not matter.
void World::freeStorage(const std::vector<Object*>& objects) {
    for (Object* o : objects) {
        o->children_.clear();
        o->parent_ = nullptr;
        std::size_t index = o->storageIndex_;
        if (index != objects_.size() - 1) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->storageIndex_ = index;
        }
        objects_.pop_back();
    }
}

std::vector<Object*> World::treeOf(Object* root) {
    std::vector<Object*> order;
    std::vector<Object*> stack{root};  // children pushed last-first, so they come out in order
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

void World::discardDetached(Object* root) {
    std::vector<Object*> order = treeOf(root);
    for (Object* o : order) {
        for (auto& c : o->components_) handles_.release(c->handle_);
        handles_.release(o->handle_);
    }
    freeStorage(order);
}

// --- templates and assets -------------------------------------------------------------------------

Object* World::loadTemplate(const std::string& path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second;
    // Checked as asset paths are: a template never comes from outside the data folder.
    if (!isDataPath(path)) throw SceneFileError("the template path \"" + path + "\" must name a file under data/");
    std::string file = (options_.dataDir / path).string();
    // A template that reaches itself through its own references would load without end.
    if (!templatesLoading_.insert(path).second) throw SceneFileError(file + ": the template refers to itself");
    struct Done {
        std::set<std::string>& loading;
        const std::string& path;
        ~Done() { loading.erase(path); }
    } done{templatesLoading_, path};
    Object* root = SceneBuilder(*this, file).buildTemplate(readJsonFile(file));
    templates_[path] = root;
    return root;
}

std::shared_ptr<const void> World::asset(std::type_index type, const std::string& path,
                                         std::shared_ptr<const void> (*load)(const std::string&, const std::string&)) {
    auto key = std::make_pair(type, path);
    auto it = assets_->loaded.find(key);
    if (it != assets_->loaded.end()) return it->second;
    auto loaded = load(path, (options_.dataDir / path).string());
    assets_->loaded[key] = loaded;
    return loaded;
}

// --- scenes ---------------------------------------------------------------------------------------

void World::loadBuildList() {
    buildDocument_ = loader_.readBuildList();
    // Index walk: a reader may make a service that adds a reader (it runs at once).
    for (std::size_t i = 0; i < buildReaders_.size(); ++i) {
        BuildDataReader read = buildReaders_[i].read;
        try {
            read(*buildDocument_, options_.dataDir);
        } catch (const SceneFileError&) {
            throw;
        } catch (const std::exception& e) {
            // A reader's own checks name the field; whatever slipped past them still names the file.
            throw SceneFileError((options_.dataDir / "build.json").string() + ": " + buildReaders_[i].name + ": " + e.what());
        }
    }
}

bool World::loadScene(const std::string& name) {
    int index = loader_.buildIndexForLoad(name);
    return index >= 0 && loader_.loadScene(index);
}

bool World::loadScene(int buildIndex) { return loader_.loadScene(buildIndex); }

std::shared_ptr<LoadOperation> World::loadSceneInBackground(const std::string& name) {
    int index = loader_.buildIndexForLoad(name);
    return index >= 0 ? loader_.loadSceneInBackground(index) : nullptr;
}

std::shared_ptr<LoadOperation> World::loadSceneInBackground(int buildIndex) {
    return loader_.loadSceneInBackground(buildIndex);
}

Scene* World::loadSceneNow(const nlohmann::json& document, const std::string& name, const std::string& file) {
    return loader_.loadSceneNow(document, name, file);
}

std::string World::activeSceneName() const {
    Scene* s = activeScene();
    return s ? s->name() : std::string();
}

int World::activeSceneIndex() const {
    Scene* s = activeScene();
    return s ? s->buildIndex() : -1;
}

int World::onActiveSceneChanged(SceneChangedHandler handler, std::string who) {
    return loader_.onActiveSceneChanged(std::move(handler), std::move(who));
}

void World::removeSceneChangedHandler(int id) { loader_.removeSceneChangedHandler(id); }

// --- the frame ------------------------------------------------------------------------------------

void World::step(double dt) {
    makeCurrent();
    // A paused app runs no game steps (no input, loads, hooks, physics, routines or posted work)
    // and its scaled time stands still; the start steps still run.
    if (paused_) {
        time_.advancePaused(dt);
        runFrameSteps(FramePhase::Start);
        return;
    }
    time_.advance(dt);
    runFrameSteps(FramePhase::Start);
    // 0. Input.
    runFrameSteps(FramePhase::Input);
    // 1. Loads asked for in an earlier frame complete, in the order asked; then the scene-changed event.
    loader_.completeLoads();
    // 2. First frames.
    lifecycle_.runFirstFrames();
    // 3. Physics: every movement of the step comes before the trigger tests.
    runFrameSteps(FramePhase::Move);
    runFrameSteps(FramePhase::Physics);
    runFrameSteps(FramePhase::Triggers);
    // 4. Per-frame hooks.
    lifecycle_.runFrames();
    // 5. Delayed calls, then routines.
    scheduler_.runDelayedCalls();
    scheduler_.runRoutines();
    // 6. Posted work.
    runFrameSteps(FramePhase::Posted);
    runPosted();
    // 7. Late work.
    runDestroys();
    loader_.updateLoads();
}

void World::post(std::function<void()> action) { post(RefBase{}, std::move(action)); }
void World::post(const Component& owner, std::function<void()> action) { post(owner.handle_, std::move(action)); }
void World::post(const Object& owner, std::function<void()> action) { post(owner.handle_, std::move(action)); }

void World::post(const RefBase& owner, std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(Posted{owner, std::move(action)});
}

void World::runPosted() {
    std::vector<Posted> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work) {
        if (item.owner.empty()) {
            guardedCall("posted work", item.action);
            continue;
        }
        // An owner that is gone takes its work with it.
        void* owner = resolve(item.owner);
        if (!owner) continue;
        if (handles_.isObject(item.owner))
            guardedCall(static_cast<Object*>(owner)->path() + " posted work", item.action);
        else
            guardedCall(static_cast<Component*>(owner), "posted work", item.action);
    }
}

int World::addFrameStep(FramePhase phase, std::string name, std::function<void(double)> run) {
    std::string label = "frame step '" + name + "'";
    frameSteps_.push_back(std::make_shared<const FrameStep>(FrameStep{nextFrameStepId_, phase, std::move(label), std::move(run)}));
    return nextFrameStepId_++;
}

void World::removeFrameStep(int id) {
    frameSteps_.erase(std::remove_if(frameSteps_.begin(), frameSteps_.end(),
                                     [id](const auto& s) { return s->id == id; }),
                      frameSteps_.end());
}

void World::runFrameSteps(FramePhase phase) {
    // Index walk holding each step: a step may add or remove steps.
    for (std::size_t i = 0; i < frameSteps_.size(); ++i) {
        if (frameSteps_[i]->phase != phase) continue;
        std::shared_ptr<const FrameStep> current = frameSteps_[i];
        guardedCall(current->label, [&] { current->run(time_.frameTime); });
    }
}

void World::runDestroys() {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& d : destroys_) {
        if (time_.sinceStart + kTimeEpsilon >= d.due)
            due.push_back(d);
        else
            later.push_back(d);
    }
    destroys_ = std::move(later);
    for (const PendingDestroy& d : due) {
        void* target = resolve(d.target);
        if (!target) continue;  // gone with an earlier destroy or its parent
        if (d.isObject) {
            deleteTree(static_cast<Object*>(target));
        } else {
            Component* c = static_cast<Component*>(target);
            Object& owner = *c->object_;
            lifecycle_.disable(*c);
            lifecycle_.destroy(*c);
            retireComponents({c});
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
        }
    }
    lifecycle_.compact();
}

void World::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    lifecycle_.notifyPause(paused);
    // After the hooks: what they write as the app goes is saved with the rest.
    if (paused) prefs_->save();
}

}  // namespace engine
