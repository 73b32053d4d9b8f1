// The engine instance: handle table, object storage, scenes and the frame in its fixed order.

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_set>

#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneBuilder.h"

namespace engine {

namespace {

// Worlds by id; an id is never reused, so a handle into a world that is gone finds nothing.
std::vector<World*>& worldsById() {
    static std::vector<World*> worlds{nullptr};
    return worlds;
}
World* g_current = nullptr;

// Time comparisons allow for the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneFileError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

struct World::RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine routine;
    std::string name;
    WaitSpec::Kind kind = WaitSpec::Kind::NextFrame;
    double deadline = 0.0;
    std::uint64_t suspendedFrame = 0;
    std::shared_ptr<LoadOperation> load;
    bool stopped = false;
    bool running = false;
};

struct World::DelayedCall {
    Component* owner;
    std::string method;
    double due;
    double rate;
    std::uint64_t createdFrame;
    bool cancelled = false;
};

// --- lifetime -------------------------------------------------------------------------------------

World::World(WorldOptions options) : options_(std::move(options)), physics_(std::make_unique<Physics>()) {
    auto& worlds = worldsById();
    id_ = static_cast<std::uint32_t>(worlds.size());
    worlds.push_back(this);
    if (options_.prefs) {
        prefs_ = options_.prefs;
    } else {
        ownPrefs_ = std::make_unique<Prefs>();
        prefs_ = ownPrefs_.get();
    }
    slots_.push_back(Slot{});  // slot 0 is never handed out
    makeCurrent();
}

World::~World() {
    // Components hear nothing on teardown: the app is gone, not the objects' scenes.
    routines_.clear();
    delayedCalls_.clear();
    objects_.clear();
    worldsById()[id_] = nullptr;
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

void* RefBase::resolve() const {
    if (world == 0) return nullptr;
    auto& worlds = worldsById();
    if (world >= worlds.size() || !worlds[world]) return nullptr;
    return worlds[world]->resolve(*this);
}

void* World::resolve(const RefBase& ref) const {
    if (ref.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.slot];
    return s.generation == ref.generation ? s.target : nullptr;
}

void throwAbsent(const char* what) { throw SceneDataError(what); }

RefBase handleOf(const Object* object) { return object->handle_; }
RefBase handleOf(const Component* component) { return component->handle_; }

RefBase World::allocateHandle(void* target) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[slot].target = target;
    return RefBase{id_, slot, slots_[slot].generation};
}

void World::releaseHandle(const RefBase& ref) {
    if (ref.world != id_ || ref.slot == 0 || ref.slot >= slots_.size()) return;
    Slot& s = slots_[ref.slot];
    if (s.generation != ref.generation) return;
    s.target = nullptr;
    ++s.generation;  // every old handle to this slot now reads as absent
    freeSlots_.push_back(ref.slot);
}

// --- objects --------------------------------------------------------------------------------------

Object* World::newObject(const std::string& name) {
    auto owned = std::make_unique<Object>(*this, name);
    Object* raw = owned.get();
    raw->handle_ = allocateHandle(raw);
    objectIndex_[raw] = objects_.size();
    objects_.push_back(std::move(owned));
    return raw;
}

void World::registerComponent(Object& owner, Component& component) {
    component.object_ = &owner;
    component.handle_ = allocateHandle(static_cast<Component*>(&component));
    component.info_ = &Registry::instance().classFor(typeid(component));
}

Object* World::create(const std::string& name, Object* parent) {
    Object* object = newObject(name);
    makeLive(*object, parent ? parent->scene_ : activeScene_, parent);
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
                if (ref.world != id_ || !resolve(ref)) return;
                auto it = remap.find(ref.slot);
                if (it != remap.end()) ref = it->second;
            });
        }
    }
    root->localPosition = position;
    root->localRotation = rotation;
    Scene* scene = parent ? parent->scene_ : activeScene_;
    if (parent) {
        // Placement is given in world space.
        makeLive(*root, scene, parent);
        root->setPosition(position);
        root->setRotation(rotation);
    } else {
        makeLive(*root, scene, nullptr);
    }
    return root;
}

void World::makeLive(Object& root, Scene* scene, Object* parent) {
    if (!scene) {
        // Without any scene yet, objects made by code get one of their own so they can live.
        scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
        scene = activeScene_ = scenes_.back().get();
    }
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
    } else {
        scene->roots_.push_back(&root);
    }
    std::function<void(Object&)> mark = [&](Object& o) {
        o.live_ = true;
        o.scene_ = scene;
        for (auto& c : o.components_) {
            components_.push_back(c.get());
        }
        for (Object* child : o.children_) mark(*child);
    };
    mark(root);
    root.refreshActive(parent ? parent->activeInTree_ : true);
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
    if (!keptScene_) {
        scenes_.push_back(std::make_unique<Scene>("Kept", -1));
        keptScene_ = scenes_.back().get();
    }
    if (object->scene_ == keptScene_) return;
    auto& roots = object->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
    keptScene_->roots_.push_back(object);
    std::function<void(Object&)> move = [&](Object& o) {
        o.scene_ = keptScene_;
        for (Object* c : o.children_) move(*c);
    };
    move(*object);
}

void World::walkActive(const std::function<bool(Object&)>& visit) const {
    std::function<bool(Object&)> walk = [&](Object& o) {
        if (!o.activeInTree_ || o.destroyPending_) return false;
        if (visit(o)) return true;
        for (Object* c : o.children_)
            if (walk(*c)) return true;
        return false;
    };
    for (const auto& scene : scenes_)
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
    for (auto& c : object.components_) stopRoutines(*c);
}

// Destroy hooks run for the whole tree first, then the storage goes, so no hook sees a half-deleted
// tree.
void World::deleteTree(Object* root) {
    std::vector<Object*> order = treeOf(root);
    for (Object* o : order) {
        for (auto& c : o->components_) {
            Component* comp = c.get();
            if (comp->enabledCalled_) {
                comp->enabledCalled_ = false;
                guardedCall(comp, "onDisable", [comp] { comp->onDisable(); });
            }
        }
    }
    for (Object* o : order)
        for (auto& c : o->components_) {
            Component* comp = c.get();
            if (comp->created_) guardedCall(comp, "onDestroy", [comp] { comp->onDestroy(); });
        }
    // Detach the root from its parent or scene.
    if (root->parent_) {
        auto& siblings = root->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
    } else if (root->scene_) {
        auto& roots = root->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    std::vector<Component*> retiring;
    for (Object* o : order)
        for (auto& c : o->components_) retiring.push_back(c.get());
    retireComponents(retiring);
    for (Object* o : order) {
        releaseHandle(o->handle_);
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
    std::unordered_set<Component*> gone(retiring.begin(), retiring.end());
    for (Component* c : retiring) {
        stopRoutines(*c);
        cancelCalls(*c, {});
        releaseHandle(c->handle_);
    }
    auto isGone = [&](Component* c) { return c && gone.count(c) > 0; };
    std::replace_if(components_.begin(), components_.end(), isGone, static_cast<Component*>(nullptr));
    std::replace_if(framed_.begin(), framed_.end(), isGone, static_cast<Component*>(nullptr));
    std::replace_if(firstFramePending_.begin(), firstFramePending_.end(), isGone, static_cast<Component*>(nullptr));
    listsHaveGaps_ = true;
}

// Nothing points into these objects any more, so their order does not matter.
void World::freeStorage(const std::vector<Object*>& objects) {
    for (Object* o : objects) {
        o->children_.clear();
        o->parent_ = nullptr;
        auto found = objectIndex_.find(o);
        std::size_t index = found->second;
        objectIndex_.erase(found);
        if (index != objects_.size() - 1) {
            std::swap(objects_[index], objects_.back());
            objectIndex_[objects_[index].get()] = index;
        }
        objects_.pop_back();
    }
}

std::vector<Object*> World::treeOf(Object* root) {
    std::vector<Object*> order;
    std::function<void(Object*)> collect = [&](Object* o) {
        order.push_back(o);
        for (Object* c : o->children_) collect(c);
    };
    collect(root);
    return order;
}

void World::discardDetached(Object* root) {
    std::vector<Object*> order = treeOf(root);
    for (Object* o : order) {
        for (auto& c : o->components_) releaseHandle(c->handle_);
        releaseHandle(o->handle_);
    }
    freeStorage(order);
}

// --- templates and assets -------------------------------------------------------------------------

Object* World::loadTemplate(const std::string& path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second;
    std::string file = (options_.dataDir / path).string();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(readFile(file));
    } catch (const nlohmann::json::exception& e) {
        throw SceneFileError(file + ": not valid JSON: " + e.what());
    }
    Object* root = SceneBuilder(*this, file).buildTemplate(document);
    templates_[path] = root;
    return root;
}

std::shared_ptr<const void> World::asset(std::type_index type, const std::string& path,
                                         std::shared_ptr<const void> (*load)(const std::string&, const std::string&)) {
    auto key = std::make_pair(type, path);
    auto it = assets_.find(key);
    if (it != assets_.end()) return it->second;
    auto loaded = load(path, (options_.dataDir / path).string());
    assets_[key] = loaded;
    return loaded;
}

// --- scenes ---------------------------------------------------------------------------------------

void World::loadBuildList() {
    std::string file = (options_.dataDir / "build.json").string();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(readFile(file));
    } catch (const nlohmann::json::exception& e) {
        throw SceneFileError(file + ": not valid JSON: " + e.what());
    }
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        throw SceneFileError(file + ": expected {\"scenes\": [...]}");
    std::vector<BuildEntry> list;
    for (std::size_t i = 0; i < document["scenes"].size(); ++i) {
        const auto& e = document["scenes"][i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            throw SceneFileError(file + ": scenes[" + std::to_string(i) + "]: expected {\"name\": ..., \"file\": ...}");
        list.push_back(BuildEntry{e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
    if (document.contains("app") && document["app"].is_object()) {
        const auto& a = document["app"];
        if (a.contains("identifier") && a["identifier"].is_string()) app_.identifier = a["identifier"].get<std::string>();
        if (a.contains("screenDpi")) {
            const auto& dpi = a["screenDpi"];
            if (!dpi.is_number() || !std::isfinite(dpi.get<double>()) || dpi.get<double>() < 0.0)
                throw SceneFileError(file + ": app.screenDpi: expected a density of 0 or more, found " + dpi.dump());
            app_.density = dpi.get<float>();
        }
        if (a.contains("quality") && a["quality"].is_array()) {
            app_.qualityNames.clear();
            for (const auto& q : a["quality"]) app_.qualityNames.push_back(q.get<std::string>());
        }
    }
    buildList_ = std::move(list);
    // The layer table lives beside the build list, so whatever starts the game from its data has both.
    physics_->loadLayerTable(options_.dataDir / "physics.json");
}

int World::buildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const nlohmann::json> World::parseSceneFile(const std::string& file) const {
    return std::make_shared<const nlohmann::json>(nlohmann::json::parse(readFile(file)));
}

int World::buildIndexForLoad(const std::string& name) const {
    int index = buildIndexOf(name);
    if (index < 0) log::error("Scene '" + name + "' cannot be loaded: it is not in the build list");
    return index;
}

// A load of a build-list entry, already parsed when the file was parsed before; null (with an
// error line) for an index outside the list.
std::shared_ptr<LoadOperation> World::newLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: it is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<LoadOperation>();
    op->sceneName_ = buildList_[buildIndex].name;
    op->buildIndex_ = buildIndex;
    op->file_ = (options_.dataDir / buildList_[buildIndex].file).string();
    auto cached = parsedScenes_.find(op->file_);
    if (cached != parsedScenes_.end()) {
        // Parsed before: only the objects are left to build.
        op->document_ = cached->second;
        op->progress_ = 0.9f;
    }
    return op;
}

bool World::loadScene(const std::string& name) {
    int index = buildIndexForLoad(name);
    return index >= 0 && loadScene(index);
}

bool World::loadScene(int buildIndex) {
    auto op = newLoad(buildIndex);
    if (!op) return false;
    if (!op->document_) {
        try {
            op->document_ = parseSceneFile(op->file_);
            parsedScenes_[op->file_] = op->document_;
        } catch (const std::exception& e) {
            log::error(op->file_ + ": " + e.what());
            return false;
        }
        op->progress_ = 0.9f;
    }
    loads_.push_back(op);
    return true;
}

std::shared_ptr<LoadOperation> World::loadSceneInBackground(const std::string& name) {
    int index = buildIndexForLoad(name);
    return index >= 0 ? loadSceneInBackground(index) : nullptr;
}

std::shared_ptr<LoadOperation> World::loadSceneInBackground(int buildIndex) {
    auto op = newLoad(buildIndex);
    if (!op) return nullptr;
    if (!op->document_) {
        auto parsed = op->parsed_;
        std::string file = op->file_;
        op->parse_ = std::async(std::launch::async, [file, parsed]() {
            std::ifstream in(file, std::ios::binary);
            if (!in) throw SceneFileError(file + ": cannot be read");
            in.seekg(0, std::ios::end);
            auto size = static_cast<std::size_t>(in.tellg());
            in.seekg(0);
            std::string text(size, '\0');
            // Read in pieces so that progress can be seen while a large file comes in.
            const std::size_t piece = 1 << 20;
            for (std::size_t at = 0; at < size; at += piece) {
                in.read(text.data() + at, static_cast<std::streamsize>(std::min(piece, size - at)));
                parsed->store(0.5f * static_cast<float>(at + piece) / static_cast<float>(size));
            }
            auto document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
            parsed->store(1.0f);
            return document;
        });
    }
    loads_.push_back(op);
    return op;
}

Scene* World::loadSceneNow(const nlohmann::json& document, const std::string& name, const std::string& file) {
    std::vector<Object*> roots = SceneBuilder(*this, file).buildScene(document);
    unloadAllBut(keptScene_);
    scenes_.push_back(std::make_unique<Scene>(name, buildIndexOf(name)));
    Scene* previous = activeScene_;
    Scene* scene = activeScene_ = scenes_.back().get();
    for (Object* root : roots) makeLive(*root, scene, nullptr);
    for (auto& [id, handler] : sceneHandlers_) {
        auto h = handler;
        guardedCall("active scene changed", [&] { h(previous, scene); });
    }
    return scene;
}

void World::unloadAllBut(Scene* keep) {
    std::vector<std::unique_ptr<Scene>> kept;
    for (auto& scene : scenes_) {
        if (scene.get() == keep) {
            kept.push_back(std::move(scene));
            continue;
        }
        // Roots are copied: deleting a tree edits the list.
        std::vector<Object*> roots = scene->roots_;
        for (Object* root : roots) deleteTree(root);
    }
    scenes_ = std::move(kept);
    if (activeScene_ && activeScene_ != keep) activeScene_ = nullptr;
}

void World::completeLoad(LoadOperation& op) {
    std::vector<Object*> roots;
    try {
        roots = SceneBuilder(*this, op.file_).buildScene(*op.document_);
    } catch (const std::exception& e) {
        log::error(std::string("Scene '") + op.sceneName_ + "' was not loaded: " + e.what());
        op.failed_ = true;
        return;
    }
    Scene* previous = activeScene_;
    std::string previousName = previous ? previous->name() : std::string();
    unloadAllBut(keptScene_);
    scenes_.push_back(std::make_unique<Scene>(op.sceneName_, op.buildIndex_));
    Scene* scene = activeScene_ = scenes_.back().get();
    for (Object* root : roots) makeLive(*root, scene, nullptr);
    op.progress_ = 1.0f;
    op.done_ = true;
    prefs_->save();
    // Handlers get the previous scene as gone: only its name is left, so they get null for it.
    for (auto& [id, handler] : sceneHandlers_) {
        auto h = handler;
        guardedCall("active scene changed", [&] { h(nullptr, scene); });
    }
}

std::string World::activeSceneName() const { return activeScene_ ? activeScene_->name() : std::string(); }
int World::activeSceneIndex() const { return activeScene_ ? activeScene_->buildIndex() : -1; }

Scene* World::findScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

int World::onActiveSceneChanged(SceneChangedHandler handler) {
    sceneHandlers_.emplace_back(nextHandlerId_, std::move(handler));
    return nextHandlerId_++;
}

void World::removeSceneChangedHandler(int id) {
    sceneHandlers_.erase(std::remove_if(sceneHandlers_.begin(), sceneHandlers_.end(),
                                        [id](const auto& h) { return h.first == id; }),
                         sceneHandlers_.end());
}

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
    input_.beginFrame();
    // 0. Input steps: what the platform read is turned into events (the UI event system).
    runFrameSteps(FramePhase::Input);

    // 1. Loads asked for in an earlier frame complete, in the order asked.
    {
        std::vector<std::shared_ptr<LoadOperation>> pending;
        pending.swap(loads_);
        for (auto& load : pending) {
            LoadOperation& op = *load;
            bool ready = op.document_ && !op.failed_ && op.progress_ >= 0.9f && op.allow_;
            if (ready) {
                completeLoad(op);
            } else if (!op.failed_ && !op.done_) {
                loads_.push_back(std::move(load));
            }
        }
    }
    // 2. First frames.
    runFirstFrames();
    // 3. Physics: every movement of the step comes before the trigger tests.
    physics_->moveBodies(time_.frameTime);
    runFrameSteps(FramePhase::Physics);
    physics_->findTriggerEntries();
    // 4. Per-frame hooks.
    runFrames();
    // 5. Delayed calls, then routines.
    runDelayedCalls();
    runRoutines();
    // 6. Posted work.
    runFrameSteps(FramePhase::Posted);
    runPosted();
    // 7. Late work.
    runDestroys();
    updateLoads();
}

// A component waits for its first frame from each enabling on; one that was disabled or hidden
// again before it came drops out and waits from its next enabling, so hidden objects cost nothing here.
void World::awaitFirstFrame(Component& component) {
    if (!component.firstFrameDone_) firstFramePending_.push_back(&component);
}

void World::runFirstFrames() {
    std::vector<Component*> pending;
    pending.swap(firstFramePending_);
    for (Component* c : pending) {
        if (!c || c->firstFrameDone_ || !c->enabledCalled_) continue;
        c->firstFrameDone_ = true;
        framed_.push_back(c);
        guardedCall(c, "onFirstFrame", [c] { c->onFirstFrame(); });
    }
    // Components enabled while first frames ran were appended to the new list: their turn is next frame.
}

void World::runFrames() {
    // Only components past their first frame are walked: objects that were never shown cost nothing.
    const std::size_t n = framed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = framed_[i];
        if (!c || !c->enabled_ || !c->object_->activeInTree_) continue;
        guardedCall(c, "onFrame", [c] { c->onFrame(); });
    }
}

void World::callLater(Component& owner, const std::string& method, double delay, double rate) {
    delayedCalls_.push_back(std::make_unique<DelayedCall>(
        DelayedCall{&owner, method, time_.sinceStart + delay, rate, time_.frame}));
}

void World::cancelCalls(const Component& owner, const std::string& method) {
    for (auto& call : delayedCalls_)
        if (call->owner == &owner && (method.empty() || call->method == method)) call->cancelled = true;
}

void World::runDelayedCalls() {
    // Walk a fixed count, so calls added during the walk wait for the next frame.
    const std::size_t n = delayedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall& call = *delayedCalls_[i];
        if (call.cancelled || time_.frame <= call.createdFrame) continue;
        if (time_.sinceStart + kTimeEpsilon < call.due) continue;
        Component* owner = call.owner;
        if (call.rate > 0.0) {
            call.due += call.rate;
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

RoutineId World::startRoutine(Component& owner, Routine routine, std::string_view name) {
    if (!routine) return 0;
    if (!owner.object_ || !owner.object_->activeInTree_) {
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
    routines_.push_back(std::move(entry));
    RoutineId id = raw->id;
    resumeEntry(*raw);
    return id;
}

// Runs one step of a routine: to its next wait, its end, or an error.
void World::resumeEntry(RoutineEntry& entry) {
    entry.running = true;
    Routine::Handle h = entry.routine.handle();
    Component* owner = entry.owner;
    h.resume();
    entry.running = false;
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                log::error(owner->object().path() + " " + owner->className() + "." + entry.name + ": " + e.what());
            } catch (...) {
                log::error(owner->object().path() + " " + owner->className() + "." + entry.name + ": unknown error");
            }
        }
        entry.stopped = true;
    }
    if (entry.stopped) {
        entry.routine.reset();
        return;
    }
    const WaitSpec& wait = h.promise().wait;
    entry.kind = wait.kind;
    entry.suspendedFrame = time_.frame;
    entry.load = wait.load;
    switch (wait.kind) {
        case WaitSpec::Kind::ScaledSeconds: entry.deadline = time_.sinceStart + wait.seconds; break;
        case WaitSpec::Kind::RealSeconds: entry.deadline = time_.realSinceStart + wait.seconds; break;
        default: entry.deadline = 0.0; break;
    }
}

void World::runRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.stopped || !entry.routine || time_.frame <= entry.suspendedFrame) continue;
        bool due = false;
        switch (entry.kind) {
            case WaitSpec::Kind::NextFrame: due = true; break;
            case WaitSpec::Kind::ScaledSeconds: due = time_.sinceStart + kTimeEpsilon >= entry.deadline; break;
            case WaitSpec::Kind::RealSeconds: due = time_.realSinceStart + kTimeEpsilon >= entry.deadline; break;
            case WaitSpec::Kind::Load: due = !entry.load || entry.load->done() || entry.load->failed(); break;
        }
        if (due) resumeEntry(entry);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->stopped && !e->running; }),
                    routines_.end());
}

void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            // A running routine is destroyed once it suspends; others at once.
            if (!e->running) e->routine.reset();
        }
}

void World::stopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) e->routine.reset();
        }
}

std::size_t World::routineCount() const {
    std::size_t n = 0;
    for (const auto& e : routines_)
        if (!e->stopped) ++n;
    return n;
}

void World::post(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(Posted{RefBase{}, std::move(action)});
}

void World::post(const Component& owner, std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(Posted{owner.handle_, std::move(action)});
}

void World::post(const Object& owner, std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(Posted{owner.handle_, std::move(action)});
}

void World::runPosted() {
    std::vector<Posted> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work) {
        // An owner that is gone takes its work with it; unowned work always runs.
        if (!item.owner.empty() && !resolve(item.owner)) continue;
        guardedCall("posted work", item.action);
    }
}

int World::addFrameStep(FramePhase phase, std::string name, std::function<void(double)> run) {
    frameSteps_.push_back(FrameStep{nextFrameStepId_, phase, std::move(name), std::move(run)});
    return nextFrameStepId_++;
}

void World::removeFrameStep(int id) {
    frameSteps_.erase(std::remove_if(frameSteps_.begin(), frameSteps_.end(),
                                     [id](const FrameStep& s) { return s.id == id; }),
                      frameSteps_.end());
}

void World::runFrameSteps(FramePhase phase) {
    // Index walk over a copy of each step: a step may add or remove steps.
    for (std::size_t i = 0; i < frameSteps_.size(); ++i) {
        if (frameSteps_[i].phase != phase) continue;
        FrameStep current = frameSteps_[i];
        guardedCall(current.name, [&] { current.run(time_.frameTime); });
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
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                guardedCall(c, "onDisable", [c] { c->onDisable(); });
            }
            if (c->created_) guardedCall(c, "onDestroy", [c] { c->onDestroy(); });
            retireComponents({c});
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
        }
    }
    if (listsHaveGaps_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        framed_.erase(std::remove(framed_.begin(), framed_.end(), nullptr), framed_.end());
        listsHaveGaps_ = false;
    }
}

void World::updateLoads() {
    for (auto& load : loads_) {
        LoadOperation& op = *load;
        if (op.document_ || op.failed_ || !op.parse_.valid()) continue;
        bool ready = options_.waitForLoads ||
                     op.parse_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready) {
            op.progress_ = 0.9f * std::min(0.99f, op.parsed_->load());
            continue;
        }
        try {
            op.document_ = op.parse_.get();
            parsedScenes_[op.file_] = op.document_;
            op.progress_ = 0.9f;
        } catch (const std::exception& e) {
            log::error(std::string("Scene '") + op.sceneName_ + "' was not loaded: " + op.file_ + ": " + e.what());
            op.failed_ = true;
        }
    }
}

void World::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) prefs_->save();
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->created_) continue;
        guardedCall(c, "onAppPause", [c, paused] { c->onAppPause(paused); });
    }
}

}  // namespace engine
