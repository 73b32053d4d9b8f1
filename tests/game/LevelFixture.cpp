// A small "Gameplay" scene for the level-play tests: level roots, templates, panels and optional services.

#include "LevelFixture.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Json.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/SceneLookup.h"
#include "services/Analytics.h"

using engine::json;

namespace leveltest {

// Builds the scene as JSON and drives a test world through it. gameplayScene assembles services,
// manager, UI, cutscenes, templates and levels as SceneOptions asks; loadLevel stores the
// preferences and loads the result, and playLevel goes on to a running level. Objects refer to
// each other by path strings, so renaming or moving a node means changing the paths that name it.
// The pose helpers at the top give tests the values to expect from the scene data.
glm::vec3 waypointAt(int i) { return {4.0f * static_cast<float>(i), 0.0f, 0.0f}; }
// The place of the Extra node, which only Enemy1 lists as a waypoint of its own. It lies off the
// line that waypointAt draws along x, so the two can't be confused.
glm::vec3 extraWaypoint() { return {-10.0f, 0.0f, 3.0f}; }
glm::vec3 spawnPosition() { return {0.0f, 0.0f, -30.0f}; }
// Must agree with the 45 that levelRoot writes as Euler degrees; the scene data doesn't call this
// function. The 30 and 10 degree helpers below are paired with literals in the same way.
glm::quat spawnRotation() { return yaw(45.0f); }
glm::quat firstWaypointRotation() { return yaw(30.0f); }
glm::vec3 stagePosition() { return {1.0f, 5.0f, 2.0f}; }
glm::quat stageRotation() { return yaw(10.0f); }
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }
// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so 0.9999 accepts a
// difference of about 1.6 degrees.
bool sameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

namespace {

json vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// Writes "active" only when it is false; an active node leaves the key out and relies on the
// loader's default.
json node(const std::string& name, bool active = true) {
    json o = {{"name", name}};
    if (!active) o["active"] = false;
    return o;
}

// Sets the array outright, so components already on the node are replaced, not added to. Both
// arguments are taken by value, which lets callers reuse one component list for several nodes.
json withComponents(json o, json components) {
    o["components"] = std::move(components);
    return o;
}

json playerTemplate(const std::string& name, bool touchInput) {
    // The template's own absolute path. The camera and death point references are built from it,
    // so they must match the Rig, Front, Back and DeathPoint names given further down.
    const std::string at = "/Templates/" + name;
    json o = node(name, false);
    o["tag"] = "Player";
    o["components"] = json::array({
        {{"type", "Character"}, {"walkSpeed", 2.0}, {"runSpeed", 4.0}, {"sprintSpeed", 6.0}},
        {{"type", "PlayerController"}, {"Camera", at + "/Rig"}, {"frontCamera", at + "/Rig/Front"},
         {"backCamera", at + "/Rig/Back"}, {"DeathSpawnPoint", at + "/DeathPoint"},
         {"DeathEffect", "/Templates/DeathEffect"}},
    });
    // Without a floor in the fixture, the character keeps its height.
    if (touchInput) o["components"].push_back({{"type", "CharacterInput"}, {"gravity", 0.0}});
    json rig = node("Rig");
    rig["children"] = json::array({withComponents(node("Front"), json::array({{{"type", "Camera"}}})),
                                   withComponents(node("Back"), json::array({{{"type", "Camera"}}}))});
    json deathPoint = node("DeathPoint");
    deathPoint["position"] = json::array({0.0, 0.5, 0.0});
    o["children"] = json::array({rig, deathPoint});
    return o;
}

// An empty list leaves the enemy without waypoints of its own, as for Enemy0; Enemy1 receives the
// Extra path.
json enemyTemplate(const std::string& name, json ownWaypoints) {
    json o = node(name, false);
    o["components"] = json::array({
        {{"type", "NavAgent"}, {"speed", 9.0}},
        {{"type", "Animator"}},
        {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.5}},
        {{"type", "AI_Controller"}, {"waypoints", std::move(ownWaypoints)}},
    });
    return o;
}

// Index 3 yields an inactive root named "Level3" whose references all start with "/Level3". The
// manager's "Levels" list builds the same paths, so the naming must change in both places.
json levelRoot(int index, int waypoints) {
    const std::string at = "/Level" + std::to_string(index);
    json spawn = node("Spawn");
    spawn["position"] = vec(spawnPosition());
    spawn["rotation"] = json::array({0.0, 45.0, 0.0});
    json end = node("End", false);
    json look = node("Look");
    look["position"] = json::array({0.0, 0.0, 20.0});
    end["children"] = json::array({look});
    json path = node("Waypoints");
    // Set even before the loop, so a level with no waypoints still has an array here.
    path["children"] = json::array();
    for (int i = 0; i < waypoints; ++i) {
        json w = node("W" + std::to_string(i));
        w["position"] = vec(waypointAt(i));
        // Only the first waypoint is turned, and by 30 degrees against the spawn's 45, so a test
        // can tell which of the two poses was used.
        if (i == 0) w["rotation"] = json::array({0.0, 30.0, 0.0});
        path["children"].push_back(w);
    }
    json hurdles = node("Hurdles");
    // Hurdles, Saw and Tip get different layers at different depths, while Blade and Spikes have
    // none set. A change of layer can thus be followed through the tree.
    hurdles["layer"] = 5;
    json saw = node("Saw");
    saw["layer"] = 2;
    json blade = node("Blade");
    json tip = node("Tip");
    tip["layer"] = 7;
    blade["children"] = json::array({tip});
    saw["children"] = json::array({blade});
    hurdles["children"] = json::array({saw, node("Spikes")});

    json root = node("Level" + std::to_string(index), false);
    root["components"] = json::array({{{"type", "LevelController"},
                                       {"playerSpawnPoint", at + "/Spawn"},
                                       {"StartCutscene", at + "/Start"},
                                       {"EndCutscene", at + "/End"},
                                       {"Waypoints", at + "/Waypoints"},
                                       {"HurdlesParent", at + "/Hurdles"}}});
    root["children"] = json::array({spawn, node("Start", false), end, path, hurdles});
    return root;
}

// The order is kept in SoundManager's "clips" array, so inserting an entry shifts the index of
// those after it; "audio/trap.wav" is at index 3.
const char* kClips[] = {"audio/click.wav", "audio/menu_change.wav", "audio/gameplay_music.wav", "audio/trap.wav",
                        "audio/unused.wav", "audio/scare.wav",      "audio/caught.wav",         "audio/win.wav"};

}  // namespace

// The manager is added before the UI, story, templates and levels that its paths name, so those
// references can be resolved only once the whole scene has been read.
json gameplayScene(const SceneOptions& options) {
    json objects = json::array();
    if (options.sound) {
        json clips = json::array();
        for (const char* c : kClips) clips.push_back(c);
        // The music player is the looping source on this same object, while the other two players
        // are its children.
        json sound = withComponents(node("SoundManager"),
                                    json::array({{{"type", "AudioSource"}, {"loop", true}},
                                                 {{"type", "SoundManager"},
                                                  {"musicPlayer", "/SoundManager"},
                                                  {"sfxPlayer", "/SoundManager/Sfx"},
                                                  {"soundPlayer", "/SoundManager/Effects"},
                                                  {"clips", clips}}}));
        sound["children"] = json::array({withComponents(node("Sfx"), json::array({{{"type", "AudioSource"}}})),
                                         withComponents(node("Effects"), json::array({{{"type", "AudioSource"}}}))});
        objects.push_back(sound);
    }
    if (options.ads) objects.push_back(withComponents(node("Ads"), json::array({{{"type", "AdsManager"}}})));
    if (options.rateUs) {
        json rate = withComponents(node("RateUs"), json::array({{{"type", "RateUS_Popup"}, {"popUp", "/RateUs/Prompt"}}}));
        rate["children"] = json::array({node("Prompt", false)});
        objects.push_back(rate);
    }

    json levels = json::array();
    // Uses the same count as the loop that adds the level roots at the end, so each listed path
    // has its object.
    for (int i = 0; i < options.levels; ++i) levels.push_back("/Level" + std::to_string(i));
    // An outer list of name and value pairs becomes a JSON object, while an inner list of plain
    // strings, such as the two under "Player", becomes an array.
    json manager = {
        {"type", "GameManager"},
        {"Player", {"/Templates/Player0", "/Templates/Player1"}},
        {"TotalEnemy", {"/Templates/Enemy0", "/Templates/Enemy1"}},
        {"FadePanel", "/UI/Fade"},
        {"PlayerControls", "/UI/Controls"},
        {"Fail_Panel", "/UI/FailPanel"},
        {"InvinciblePanel", "/UI/Offer"},
        {"Win_Panel", "/UI/WinPanel"},
        {"nextButton", "/UI/WinPanel/Next"},
        {"PausePanel", "/UI/Pause"},
        {"FailedTextGameobject", "/UI/FailPanel/Message"},
        {"FailedText", {"fail 0", "fail 1", "fail 2"}},
        {"WinTextGameobject", "/UI/WinPanel/Message"},
        {"WinText", {"win 0", "win 1", "win 2"}},
        {"TipsTextGameobject", {"/UI/WinPanel/Tip", "/UI/FailPanel/Tip"}},
        {"TipsText", {"tip 0", "tip 1", "tip 2"}},
        {"failMenuRetryPar", "/UI/FailPanel/RetryMenu"},
        {"soundSlider", "/UI/SoundSlider"},
        {"musicSlider", "/UI/MusicSlider"},
        {"lowQuality", {"/UI/Low0", "/UI/Low1"}},
        {"mediumQuality", {"/UI/Medium0", "/UI/Medium1"}},
        {"highQuality", {"/UI/High0", "/UI/High1"}},
        {"Levels", levels},
        {"FailCutscene", "/FailStage"},
        {"FailEnemy", {"/FailStage/Enemy0", "/FailStage/Enemy1"}},
        {"FailPlayer", {"/FailStage/Player0", "/FailStage/Player1"}},
        {"ScaryPicture", "/UI/ScaryPicture"},
        {"StoryCutscene", "/Story"},
        {"tutorialMoveAroundHand", "/UI/MoveHint"},
        {"SprintButton", "/UI/Sprint"},
        {"jumpButton", "/UI/Jump"},
        {"moveTouchArea", "/UI/MoveArea"},
        {"handTutorialjump", "/UI/JumpHint"},
        {"handTutorialSprint", "/UI/SprintHint"},
        {"SkipLevelBtn", "/UI/Skip"},
    };
    // Applied after the defaults so that a test's values win. A key is replaced whole: giving
    // "Levels" one path drops the default list instead of adding to it.
    for (const auto& [key, value] : options.manager.items()) manager[key] = value;
    objects.push_back(withComponents(node("Manager"), json::array({manager})));

    json text = json::array({{{"type", "Text"}}});
    json slider = json::array({{{"type", "Slider"}, {"value", 0.5}}});
    json failPanel = node("FailPanel", false);
    failPanel["children"] = json::array({withComponents(node("Message"), text), withComponents(node("Tip"), text),
                                         node("RetryMenu", false)});
    json winPanel = node("WinPanel", false);
    winPanel["children"] =
        json::array({withComponents(node("Message"), text), withComponents(node("Tip"), text), node("Next")});
    // Starting states differ. Panels begin hidden, while Sprint, Jump, JumpHint and the Low,
    // Medium and High nodes begin active, so a check on one of them proves a change only if it
    // expects the opposite state.
    json ui = node("UI");
    ui["children"] = json::array({node("Fade", false), node("Controls", false), failPanel, node("Offer", false),
                                  winPanel, node("Pause", false), withComponents(node("SoundSlider"), slider),
                                  withComponents(node("MusicSlider"), slider), node("Low0"), node("Low1"),
                                  node("Medium0"), node("Medium1"), node("High0"), node("High1"), node("Skip", false),
                                  node("Sprint"), node("Jump"), node("MoveArea", false), node("JumpHint"),
                                  node("SprintHint", false), node("MoveHint", false),
                                  withComponents(node("ScaryPicture", false), json::array({{{"type", "Image"}}}))});
    objects.push_back(ui);

    // The story intro: its clip calls the intro's methods by name and ends with StartGame at 3 s.
    json events = json::array();
    // The last step falls exactly at the clip's length of 3.0, so a shorter clip would leave
    // StartGame beyond its end.
    const std::pair<double, const char*> steps[] = {{0.5, "PlayWalk"}, {1.0, "PlayYelling"}, {1.5, "PlayIdle"},
                                                    {2.0, "PlayStab"}, {2.5, "PlayRun"},     {3.0, "StartGame"}};
    for (const auto& [time, method] : steps) events.push_back({{"time", time}, {"method", method}});
    json story = withComponents(
        node("Story", false),
        json::array({{{"type", "Animator"},
                      {"clips", json::array({json{{"name", "Intro"}, {"length", 3.0}, {"events", events}}})},
                      {"playOnStart", "Intro"}},
                     {{"type", "StoryCutscene"}, {"Character", "/Story/Character"}, {"Enemy", "/Story/Enemy"}}}));
    json animator = json::array({{{"type", "Animator"}}});
    story["children"] = json::array({withComponents(node("Character"), animator), withComponents(node("Enemy"), animator)});
    objects.push_back(story);

    // The stage and its four actors are each inactive, so activating the stage alone shows none of
    // them.
    json stage = node("FailStage", false);
    stage["position"] = vec(stagePosition());
    stage["rotation"] = json::array({0.0, 10.0, 0.0});
    stage["children"] = json::array({node("Enemy0", false), node("Enemy1", false), node("Player0", false),
                                     node("Player1", false)});
    objects.push_back(stage);

    json extra = node("Extra");
    extra["position"] = vec(extraWaypoint());
    // The inactive parent also keeps Extra and DeathEffect inactive in the scene, though their own
    // flags are on.
    json templates = node("Templates", false);
    templates["children"] = json::array({playerTemplate("Player0", options.characterInput),
                                         playerTemplate("Player1", options.characterInput),
                                         enemyTemplate("Enemy0", json::array()),
                                         enemyTemplate("Enemy1", json::array({"/Templates/Extra"})), extra,
                                         node("DeathEffect")});
    objects.push_back(templates);

    for (int i = 0; i < options.levels; ++i) objects.push_back(levelRoot(i, options.waypoints));
    return {{"objects", objects}};
}

// The audio history and the analytics log are shared by the whole process. The first is cleared
// and the second only marked with its current size, so that events() can ignore what earlier tests
// recorded.
LevelFixture::LevelFixture() : world(engine::WorldOptions{GAME_SOURCE_DATA_DIR, nullptr, true}) {
    engine::AudioSource::clearHistory();
    analyticsStart = services::Analytics::instance().size();
}

// Runs after the test body, so a test may set allowErrors at any point. The failures are
// non-fatal, and each error line gets its own report.
void LevelFixture::TearDown() {
    if (allowErrors) return;
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error line: " << line.text;
}

void LevelFixture::load(const SceneOptions& options) { world.loadSceneNow(gameplayScene(options), "Gameplay"); }

// Both preferences are written before the load, so components that read them while starting see
// this level. The level is the index in the node name: 4 means "/Level4".
void LevelFixture::loadLevel(int level, const SceneOptions& options) {
    world.prefs().writeInt("StoryCutscene", 1);
    world.prefs().writeInt("CurrentLevel", level);
    load(options);
}

// The options are a copy, so switching the cutscene off doesn't reach the caller's object, though
// it does override a "playCutscene" the caller had set. The time scale is restored before the
// frame, so that frame runs at normal speed.
void LevelFixture::playLevel(int level, SceneOptions options) {
    options.manager["playCutscene"] = false;
    loadLevel(level, options);
    world.time().scale = 1.0;  // the invincibility offer answered
    frames(1);
}

void LevelFixture::run(double seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }

void LevelFixture::frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kDt);
}

// Looks through the loaded scenes in order and returns the first match, or null when no scene has
// the path.
engine::Object* LevelFixture::find(const std::string& path) const {
    for (const auto& scene : world.scenes())
        if (engine::Object* o = scene->findPath(path)) return o;
    return nullptr;
}

// A missing object records a failure as well as returning false, so a mistyped path can't pass a
// check that expects something hidden. Only the object's own flag counts: "/UI/WinPanel/Next" can
// read as shown while its panel is hidden.
bool LevelFixture::shown(const std::string& path) const {
    engine::Object* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->ownActive();
}

// Needs a loaded scene with a GameManager. Call it again after each load instead of keeping the
// reference, since a new scene brings its own manager.
GameManager& LevelFixture::gm() const { return *engine::Ref<GameManager>(GameManager::Instance()); }

// Valid only once the manager's Enemy has been set.
AI_Controller& LevelFixture::enemy() const { return level::componentOn<AI_Controller>(*gm().Enemy); }

// The index must lie between 0 and options.levels - 1, because the found object is dereferenced
// directly.
LevelController& LevelFixture::levelAt(int index) const {
    return level::componentOn<LevelController>(*find("/Level" + std::to_string(index)));
}

// Counts from the fixture's construction, not from the latest load, so a test that plays several
// levels must subtract an earlier count.
int LevelFixture::events(const std::string& name) const {
    return services::Analytics::instance().countSince(analyticsStart, name);
}

}  // namespace leveltest
