#pragma once
// The scenes of a world: the build list, loads at once and in the background, the cache of parsed
// scene files, and the hand-over from the scenes that go to the one that comes.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadOperation;
class Object;
class Scene;
class World;

// Parsed scene files by path. Worlds whose scene files do not change while they run may share one
// (runs that start many worlds, such as fuzzing), so that each file is parsed once for them all.
using ParsedScenes = std::map<std::string, std::shared_ptr<const nlohmann::json>>;

struct BuildEntry {
    std::string name;
    std::string file;  // under data/
};

class SceneLoader {
public:
    using SceneChangedHandler = std::function<void(Scene* previous, Scene* next)>;

    // `parsed` null: the loader keeps a cache of its own.
    SceneLoader(World& world, std::filesystem::path dataDir, bool waitForLoads, std::shared_ptr<ParsedScenes> parsed);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The build document data/build.json, read and checked; the build list is set from it.
    std::shared_ptr<const nlohmann::json> readBuildList();
    void setBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;

    bool loadScene(int buildIndex);
    std::shared_ptr<LoadOperation> loadSceneInBackground(int buildIndex);
    // Null (with an error line) when the scene is not in the build list.
    int buildIndexForLoad(const std::string& name) const;
    // Builds the document and hands over to it now; throws SceneFileError on bad data.
    Scene* loadSceneNow(const nlohmann::json& document, const std::string& name, const std::string& file);

    // The frame's step 1: loads asked for earlier complete, in the order asked.
    void completeLoads();
    // The frame's step 7: background parsing moves on.
    void updateLoads();

    Scene* activeScene() const { return active_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* findScene(const std::string& name) const;
    // The scene of objects kept across scene changes, made on first use.
    Scene& keptScene();
    // The scene of objects kept across scene changes on top of every other scene: always the last
    // record, so it is walked (drawn, hit, found) after all the others. Made on first use.
    Scene& topScene();
    // Where a new root asked for `requested` lives: a scene being unloaded passes its newcomers to
    // the active one; without any scene yet, objects made by code get one of their own.
    Scene& sceneForNewRoot(Scene* requested);
    // Removes a root from the roots of its scene.
    void dropRoot(Object& root);

    // `who` names the handler's owner in its error lines.
    int onActiveSceneChanged(SceneChangedHandler handler, std::string who);
    void removeSceneChangedHandler(int id);

    // Teardown: the scene records go without hooks.
    void clear();

private:
    struct Handler {
        int id;
        SceneChangedHandler run;
        std::string who;
    };
    // Build, unload, make live, save the store, notify: one sequence for every scene change.
    Scene* handOver(const nlohmann::json& document, const std::string& name, int buildIndex, const std::string& file,
                    LoadOperation* load);
    std::shared_ptr<LoadOperation> newLoad(int buildIndex);
    // A new scene record, placed before the top scene so that one stays last.
    Scene* addScene(const std::string& name, int buildIndex);

    World& world_;
    std::filesystem::path dataDir_;
    bool waitForLoads_;
    std::vector<BuildEntry> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* kept_ = nullptr;
    Scene* top_ = nullptr;
    std::vector<std::shared_ptr<LoadOperation>> loads_;  // asked for, not yet done, in order
    std::shared_ptr<ParsedScenes> parsed_;
    std::vector<Handler> handlers_;
    int nextHandlerId_ = 1;
};

}  // namespace engine
