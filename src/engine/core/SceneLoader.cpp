// Scene loads and the hand-over: the build list, the parse cache, background parsing and the one
// sequence every scene change follows (build, unload, make live, save, notify).

#include "engine/core/SceneLoader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"

namespace engine {

SceneLoader::SceneLoader(World& world, std::filesystem::path dataDir, bool waitForLoads,
                         std::shared_ptr<ParsedScenes> parsed)
    : world_(world),
      dataDir_(std::move(dataDir)),
      waitForLoads_(waitForLoads),
      parsed_(parsed ? std::move(parsed) : std::make_shared<ParsedScenes>()) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::clear() {
    loads_.clear();
    scenes_.clear();
    active_ = kept_ = top_ = nullptr;
}

// --- the build list -------------------------------------------------------------------------------

std::shared_ptr<const nlohmann::json> SceneLoader::readBuildList() {
    std::string file = (dataDir_ / "build.json").string();
    auto document = std::make_shared<nlohmann::json>(readJsonFile(file));
    if (!document->is_object() || !document->contains("scenes") || !(*document)["scenes"].is_array())
        throw SceneFileError(file + ": expected {\"scenes\": [...]}");
    std::vector<BuildEntry> list;
    const auto& scenes = (*document)["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& e = scenes[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            throw SceneFileError(file + ": scenes[" + std::to_string(i) + "]: expected {\"name\": ..., \"file\": ...}");
        BuildEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>()};
        const std::string at = file + ": scenes[" + std::to_string(i) + "]";
        // A scene file is read from under data/ as any asset is.
        if (!isDataPath(entry.file))
            throw SceneFileError(at + ".file: the path \"" + entry.file + "\" must name a file under data/");
        // Scenes load by name: a second entry of one name could never be loaded, and a load of it
        // would quietly take the first.
        for (std::size_t j = 0; j < list.size(); ++j)
            if (list[j].name == entry.name)
                throw SceneFileError(at + ".name: \"" + entry.name + "\" is the name of scenes[" + std::to_string(j) +
                                     "] too");
        list.push_back(std::move(entry));
    }
    buildList_ = std::move(list);
    return document;
}

int SceneLoader::buildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneLoader::buildIndexForLoad(const std::string& name) const {
    int index = buildIndexOf(name);
    if (index < 0) log::error("Scene '" + name + "' cannot be loaded: it is not in the build list");
    return index;
}

// --- loads ----------------------------------------------------------------------------------------

// A load of a build-list entry, already parsed when the file was parsed before; null (with an
// error line) for an index outside the list.
std::shared_ptr<LoadOperation> SceneLoader::newLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: it is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<LoadOperation>();
    op->sceneName_ = buildList_[buildIndex].name;
    op->buildIndex_ = buildIndex;
    op->file_ = (dataDir_ / buildList_[buildIndex].file).string();
    auto cached = parsed_->find(op->file_);
    if (cached != parsed_->end()) {
        // Parsed before: only the objects are left to build.
        op->document_ = cached->second;
        op->progress_ = 0.9f;
    }
    return op;
}

bool SceneLoader::loadScene(int buildIndex) {
    auto op = newLoad(buildIndex);
    if (!op) return false;
    if (!op->document_) {
        try {
            op->document_ = std::make_shared<const nlohmann::json>(readJsonFile(op->file_));
            (*parsed_)[op->file_] = op->document_;
        } catch (const SceneFileError& e) {
            // The error names the file and what is wrong with it.
            log::error("Scene '" + op->sceneName_ + "' was not loaded: " + e.what());
            return false;
        } catch (const std::exception& e) {
            log::error("Scene '" + op->sceneName_ + "' was not loaded: " + op->file_ + ": " + e.what());
            return false;
        }
        op->progress_ = 0.9f;
    }
    loads_.push_back(op);
    return true;
}

std::shared_ptr<LoadOperation> SceneLoader::loadSceneInBackground(int buildIndex) {
    auto op = newLoad(buildIndex);
    if (!op) return nullptr;
    if (!op->document_) {
        auto parsed = op->parsed_;
        std::string file = op->file_;
        op->parse_ = std::async(std::launch::async, [file, parsed]() {
            // Reading is the first half of the progress, parsing the second.
            auto document = std::make_shared<const nlohmann::json>(
                readJsonFile(file, [&parsed](float read) { parsed->store(0.5f * read); }));
            parsed->store(1.0f);
            return document;
        });
    }
    loads_.push_back(op);
    return op;
}

void SceneLoader::completeLoads() {
    std::vector<std::shared_ptr<LoadOperation>> pending;
    pending.swap(loads_);
    for (auto& load : pending) {
        LoadOperation& op = *load;
        bool ready = op.document_ && !op.failed_ && op.progress_ >= 0.9f && op.allow_;
        if (ready) {
            try {
                handOver(*op.document_, op.sceneName_, op.buildIndex_, op.file_, &op);
            } catch (const std::exception& e) {
                log::error(std::string("Scene '") + op.sceneName_ + "' was not loaded: " + e.what());
                op.failed_ = true;
            }
        } else if (!op.failed_ && !op.done_) {
            loads_.push_back(std::move(load));
        }
    }
}

void SceneLoader::updateLoads() {
    for (auto& load : loads_) {
        LoadOperation& op = *load;
        if (op.document_ || op.failed_ || !op.parse_.valid()) continue;
        bool ready = waitForLoads_ || op.parse_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready) {
            op.progress_ = 0.9f * std::min(0.99f, op.parsed_->load());
            continue;
        }
        try {
            op.document_ = op.parse_.get();
            (*parsed_)[op.file_] = op.document_;
            op.progress_ = 0.9f;
        } catch (const SceneFileError& e) {
            log::error(std::string("Scene '") + op.sceneName_ + "' was not loaded: " + e.what());
            op.failed_ = true;
        } catch (const std::exception& e) {
            log::error(std::string("Scene '") + op.sceneName_ + "' was not loaded: " + op.file_ + ": " + e.what());
            op.failed_ = true;
        }
    }
}

Scene* SceneLoader::loadSceneNow(const nlohmann::json& document, const std::string& name, const std::string& file) {
    return handOver(document, name, buildIndexOf(name), file, nullptr);
}

// --- the hand-over --------------------------------------------------------------------------------

Scene* SceneLoader::handOver(const nlohmann::json& document, const std::string& name, int buildIndex,
                             const std::string& file, LoadOperation* load) {
    // Built detached first: bad data leaves the running scenes as they are.
    std::vector<Object*> roots = SceneBuilder(world_, file).buildScene(document);

    // The incoming record exists before anything is unloaded, so whatever the outgoing scenes' hooks
    // create joins it rather than a scene being freed.
    Scene* next = addScene(name, buildIndex);
    Scene* previous = active_;
    std::vector<Scene*> outgoing;
    for (auto& s : scenes_)
        if (s.get() != kept_ && s.get() != top_ && s.get() != next) {
            s->unloading_ = true;
            outgoing.push_back(s.get());
        }
    for (Scene* s : outgoing)
        while (!s->roots_.empty()) world_.deleteTree(s->roots_.front());

    // The outgoing records stay alive until the handlers have returned: they are told which scene went.
    std::vector<std::unique_ptr<Scene>> gone;
    std::vector<std::unique_ptr<Scene>> staying;
    for (auto& s : scenes_) (s->unloading_ ? gone : staying).push_back(std::move(s));
    scenes_ = std::move(staying);
    active_ = next;

    for (Object* root : roots) world_.makeLive(*root, next, nullptr);
    if (load) {
        load->progress_ = 1.0f;
        load->done_ = true;
    }
    world_.prefs().save();

    // Copies: a handler may add or remove handlers.
    std::vector<Handler> handlers = handlers_;
    const std::string change = " (" + (previous ? "'" + previous->name() + "'" : std::string("none")) + " -> '" +
                               next->name() + "')";
    for (const Handler& h : handlers) {
        const std::string where = "active scene changed handler" + (h.who.empty() ? std::string() : " of " + h.who) + change;
        guardedCall(where, [&] { h.run(previous, next); });
    }
    return next;
}

Scene* SceneLoader::findScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneLoader::keptScene() {
    if (!kept_) kept_ = addScene("Kept", -1);
    return *kept_;
}

Scene& SceneLoader::topScene() {
    if (!top_) {
        scenes_.push_back(std::make_unique<Scene>("Top", -1));
        top_ = scenes_.back().get();
    }
    return *top_;
}

Scene* SceneLoader::addScene(const std::string& name, int buildIndex) {
    auto at = top_ ? scenes_.end() - 1 : scenes_.end();
    return scenes_.insert(at, std::make_unique<Scene>(name, buildIndex))->get();
}

Scene& SceneLoader::sceneForNewRoot(Scene* requested) {
    if (requested && !requested->unloading_) return *requested;
    // A scene being unloaded passes its newcomers to the one that comes (the newest record).
    if (requested || (active_ && active_->unloading_)) {
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
            if (!(*it)->unloading_ && it->get() != kept_ && it->get() != top_) return **it;
    }
    if (active_ && !active_->unloading_) return *active_;
    // Without any scene yet, objects made by code get one of their own so they can live.
    active_ = addScene("Untitled", -1);
    return *active_;
}

void SceneLoader::dropRoot(Object& root) {
    if (!root.scene_) return;
    auto& list = root.scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), &root), list.end());
}

int SceneLoader::onActiveSceneChanged(SceneChangedHandler handler, std::string who) {
    handlers_.push_back(Handler{nextHandlerId_, std::move(handler), std::move(who)});
    return nextHandlerId_++;
}

void SceneLoader::removeSceneChangedHandler(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Handler& h) { return h.id == id; }),
                    handlers_.end());
}

}  // namespace engine
