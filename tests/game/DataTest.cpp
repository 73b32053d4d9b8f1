// The game's data as shipped: every scene of the build list and every template loads without an
// error line, every level of the level scene builds and plays its enemy's intro run, and the level
// data keeps the limits that level play relies on.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectArea.h"
#include "engine/physics/ColliderShape.h"
#include "engine/core/Log.h"
#include "engine/physics/NavAgent.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/fx/VisualEffect.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/level/AI_Controller.h"
#include "game/level/FlameControl.h"
#include "game/level/GameManager.h"
#include "game/level/JumpScareRunController.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"
#include "game/level/SmokeControl.h"
#include "game/level/TriggerDetector.h"

using engine::Object;
using engine::World;

namespace {

constexpr double kDt = 1.0 / 60.0;

engine::WorldOptions options() { return engine::WorldOptions{.dataDir = GAME_SOURCE_DATA_DIR}; }

// Every error line since the capture began, one a line, for the failure message.
std::string errors(const engine::LogCapture& log) {
    std::string out;
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
}

void stepFor(World& world, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) world.step(kDt);
}

// The solid boxes under `o` (walls, floors, crates); trigger volumes block nothing.
void collectBoxes(Object& o, std::vector<const engine::BoxCollider*>& out) {
    for (const auto& c : o.components())
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(c.get()); box && !box->isTrigger) out.push_back(box);
    for (Object* child : o.children()) collectBoxes(*child, out);
}

// Every component of type T under `o`, its own included, on active and hidden objects alike.
template <class T>
void collect(Object& o, std::vector<T*>& out) {
    for (const auto& c : o.components())
        if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    for (Object* child : o.children()) collect(*child, out);
}

bool isUnder(const Object& o, const Object& ancestor) {
    for (const Object* at = &o; at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

// The trigger collider of a volume's object; null when it has none.
const engine::Collider* triggerOf(const Object& o) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<const engine::Collider*>(c.get()); collider && collider->isTrigger) return collider;
    return nullptr;
}

using Kind = std::remove_cvref_t<decltype(std::declval<TriggerDetector&>().Name)>;

// The level scene, loaded and past its first frame, at the stored level with the intro seen.
class LevelSceneTest : public ::testing::Test {
protected:
    void start(int level, int storyIntroSeen = 1) {
        world.prefs().writeInt("CurrentLevel", level);
        world.prefs().writeInt("StoryCutscene", storyIntroSeen);
        world.loadBuildList();
        ASSERT_TRUE(world.loadScene("Gameplay"));
        world.step(kDt);
        ASSERT_EQ(world.activeSceneName(), "Gameplay") << errors(log);
        gm = world.findFirst<GameManager>();
        ASSERT_NE(gm, nullptr);
    }

    engine::LogCapture log;
    World world{options()};
    GameManager* gm = nullptr;
};

}  // namespace

TEST(DataTest, EverySceneOfTheBuildListLoadsWithoutErrors) {
    World list(options());
    list.loadBuildList();
    ASSERT_FALSE(list.buildList().empty());
    for (const engine::BuildEntry& entry : list.buildList()) {
        SCOPED_TRACE(entry.name);
        engine::LogCapture log;
        World world(options());
        world.loadBuildList();
        ASSERT_TRUE(world.loadScene(entry.name));
        world.step(kDt);
        EXPECT_EQ(world.activeSceneName(), entry.name);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << errors(log);
    }
}

// The banner shows at the bottom of the screen over every scene after the start-up consent, so no
// button may lie under it there: a person could not press it.
TEST(DataTest, NoButtonLiesUnderTheBanner) {
    for (const char* name : {"Startup", "MainMenu", "Gameplay"}) {
        SCOPED_TRACE(name);
        World world(options());
        world.loadBuildList();
        ASSERT_TRUE(world.loadScene(name));
        world.step(kDt);
        const float banner = AdsManager::bannerStripHeight(world);
        std::vector<std::string> covered;
        std::function<void(const Object&)> visit = [&](const Object& o) {
            if (o.name() == "ConsentPopup") return;  // answered before any ad loads
            const auto* rect = o.get<engine::RectArea>();
            if (rect && o.get<engine::Button>() && rect->screenCenter().y - rect->screenSize().y / 2 < banner - 0.5f)
                covered.push_back(o.path() + " reaches down to " +
                                  std::to_string(rect->screenCenter().y - rect->screenSize().y / 2));
            for (const Object* child : o.children()) visit(*child);
        };
        for (const Object* root : world.activeScene()->roots()) visit(*root);
        EXPECT_TRUE(covered.empty()) << "under the banner's " << banner << " pixels:\n" << [&] {
            std::string all;
            for (const std::string& c : covered) all += c + "\n";
            return all;
        }();
    }
}

TEST(DataTest, EveryTemplateLoads) {
    const std::filesystem::path folder = std::filesystem::path(GAME_SOURCE_DATA_DIR) / "templates";
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        if (file.path().extension() == ".json") names.push_back(file.path().filename().string());
    ASSERT_FALSE(names.empty());
    World world(options());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Object* root = nullptr;
        EXPECT_NO_THROW(root = world.loadTemplate("templates/" + name));
        EXPECT_NE(root, nullptr);
    }
}

// Each level builds: the character and the enemy are spawned, the fail cutscene's waypoint exists
// (an index past the path would be an error line), and the enemy's intro run ends with the player
// in the level.
TEST(DataTest, EveryLevelBuildsAndRunsItsIntro) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::LogCapture levelLog;
        World levelWorld(options());
        levelWorld.prefs().writeInt("CurrentLevel", level);
        levelWorld.prefs().writeInt("StoryCutscene", 1);
        levelWorld.loadBuildList();
        ASSERT_TRUE(levelWorld.loadScene("Gameplay"));
        levelWorld.step(kDt);
        auto* manager = levelWorld.findFirst<GameManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Enemy);
        ASSERT_TRUE(manager->CurrentPlayer);
        EXPECT_TRUE(manager->Levels[level]->ownActive());
        // The intro run covers waypoints 0 to 2 at the level's speed, then 1 s of fade; then the
        // player is in the level (and, standing still, would soon be caught).
        for (int frame = 0; frame < 25 * 60 && !manager->CurrentPlayer->activeInTree(); ++frame) levelWorld.step(kDt);
        EXPECT_TRUE(manager->startCutscene);
        EXPECT_TRUE(manager->CurrentPlayer->activeInTree());
        stepFor(levelWorld, 0.6);  // the second half of the fade
        EXPECT_TRUE(manager->CurrentPlayer->activeInTree());
        EXPECT_TRUE(manager->PlayerControls->activeInTree());
        EXPECT_FALSE(manager->FadePanel->activeInTree());
        EXPECT_EQ(levelLog.count(engine::LogLevel::Error), 0) << errors(levelLog);
    }
}

// The story intro plays once: its clip ends in the event that marks it seen and starts the level.
TEST_F(LevelSceneTest, StoryIntroEndsByStartingTheLevel) {
    start(0, 0);
    ASSERT_TRUE(gm->StoryCutscene);
    EXPECT_TRUE(gm->StoryCutscene->activeInTree());
    EXPECT_FALSE(gm->Enemy);
    auto* clipOwner = gm->StoryCutscene->get<engine::Animator>();
    ASSERT_NE(clipOwner, nullptr);
    ASSERT_EQ(clipOwner->clips.length(), 1);
    const auto& events = clipOwner->clips[0].events;
    ASSERT_FALSE(events.empty());
    auto last = std::max_element(events.begin(), events.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; });
    EXPECT_EQ(last->method, "StartGame");
    stepFor(world, last->time + 0.5);
    EXPECT_EQ(world.prefs().readInt("StoryCutscene"), 1);
    EXPECT_FALSE(gm->StoryCutscene->ownActive());
    EXPECT_TRUE(gm->Enemy);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << errors(log);
}

// A stored level or character outside its list (a skip past the last level, an edited store) is one
// error line naming the key; the level start falls back to the highest unlocked level or the first
// character, writes that back, and the level starts, with or without the story intro first.
TEST(DataTest, AStoredIndexOutsideItsListFallsBackAndTheLevelStarts) {
    struct Case {
        const char* name;
        int storedLevel, unlocked, storedPlayer;
        int level, player;  // what is played
        int errors;
    };
    const Case cases[] = {
        {"level past the list", 999, 3, 1, 3, 1, 1},
        {"level below the list", -1, 0, 2, 0, 2, 1},
        {"unlocked past the list too", 999, 40, 0, 9, 0, 1},
        {"character past the list", 2, 2, 999, 2, 0, 1},
        {"both", 10, 5, -3, 5, 0, 2},
    };
    for (const Case& c : cases) {
        for (int introSeen : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (introSeen ? ", intro seen" : ", intro pending"));
            engine::LogCapture log;
            World world(options());
            world.prefs().writeInt("CurrentLevel", c.storedLevel);
            world.prefs().writeInt("TotalLevel", c.unlocked);
            world.prefs().writeInt("CurrentPlayer", c.storedPlayer);
            world.prefs().writeInt("StoryCutscene", introSeen);
            world.loadBuildList();
            ASSERT_TRUE(world.loadScene("Gameplay"));
            world.step(kDt);
            auto* manager = world.findFirst<GameManager>();
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(log.count(engine::LogLevel::Error), c.errors) << errors(log);
            EXPECT_TRUE(log.contains(c.storedLevel != c.level ? "\"CurrentLevel\"" : "\"CurrentPlayer\""));
            EXPECT_EQ(world.prefs().readInt("CurrentLevel"), c.level);
            EXPECT_EQ(world.prefs().readInt("CurrentPlayer"), c.player);
            EXPECT_EQ(manager->currentLevel, c.level);
            EXPECT_TRUE(manager->Levels[c.level]->ownActive());
            // The intro plays (the invincibility offer is left open, so time is run by hand) and
            // its end builds the level.
            world.time().scale = 1.0;
            for (int frame = 0; frame < 60 * 60 && !manager->Enemy; ++frame) {
                world.step(kDt);
                world.time().scale = 1.0;
            }
            ASSERT_TRUE(manager->Enemy);
            ASSERT_TRUE(manager->CurrentPlayer);
            EXPECT_EQ(manager->CurrentPlayer->name().rfind(manager->Player[c.player]->name(), 0), 0u)
                << manager->CurrentPlayer->name();
            EXPECT_EQ(world.prefs().readInt("StoryCutscene"), 1);
            EXPECT_EQ(log.count(engine::LogLevel::Error), c.errors) << errors(log);

            // The repaired store starts the next launch without a word.
            engine::LogCapture again;
            World next(options());
            for (const std::string& key : world.prefs().keys()) {
                const auto value = world.prefs().value(key);
                if (const int* i = std::get_if<int>(&*value)) next.prefs().writeInt(key, *i);
            }
            next.loadBuildList();
            ASSERT_TRUE(next.loadScene("Gameplay"));
            next.step(kDt);
            ASSERT_NE(next.findFirst<GameManager>(), nullptr);
            EXPECT_TRUE(next.findFirst<GameManager>()->Enemy);
            EXPECT_EQ(again.count(engine::LogLevel::Error), 0) << errors(again);
        }
    }
}

// The intro counts as seen only once its level was built: an intro end whose level cannot be built
// (here its character templates are gone) leaves the intro to play again next time.
TEST_F(LevelSceneTest, AnIntroEndThatCannotBuildTheLevelLeavesTheIntroUnseen) {
    start(0, 0);
    gm->Player.clear();
    stepFor(world, 60.0);
    EXPECT_FALSE(gm->Enemy);
    EXPECT_FALSE(gm->StoryCutscene->ownActive());
    EXPECT_EQ(world.prefs().readInt("StoryCutscene"), 0);
    EXPECT_GE(log.count(engine::LogLevel::Error), 1);
}

// What the level start and the roads take from the data: hidden level roots, long enough paths
// whose consecutive waypoints see each other (no wall or crate across the straight move), and the
// template lists of the right shape.
TEST_F(LevelSceneTest, LevelDataKeepsTheLimitsOfLevelPlay) {
    start(0);
    const int shortest[10] = {4, 4, 4, 5, 6, 10, 6, 8, 17, 7};
    ASSERT_EQ(gm->Levels.length(), 10);
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Object& root = *gm->Levels[level];
        EXPECT_EQ(root.ownActive(), level == 0);  // only the stored level is shown
        auto* lc = root.get<LevelController>();
        ASSERT_NE(lc, nullptr);
        ASSERT_TRUE(lc->playerSpawnPoint && lc->StartCutscene && lc->EndCutscene && lc->Waypoints &&
                    lc->HurdlesParent);
        EXPECT_FALSE(lc->EndCutscene->ownActive());
        ASSERT_FALSE(lc->EndCutscene->children().empty());
        const auto& points = lc->Waypoints->children();
        ASSERT_GE(static_cast<int>(points.size()), shortest[level]);

        std::vector<const engine::BoxCollider*> boxes;
        collectBoxes(root, boxes);
        ASSERT_FALSE(boxes.empty());
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // The enemy's body, 0.3 wide, swept along the move at chest height.
            auto sweep = engine::ColliderShape::capsule(points[i]->position() + up, points[i + 1]->position() + up, 0.3f);
            for (const engine::BoxCollider* box : boxes)
                EXPECT_FALSE(sweep.overlaps(box->worldShape()))
                    << "from " << points[i]->name() << " to " << points[i + 1]->name() << " through "
                    << box->object().path();
        }
        // The player starts clear of the enemy's first position.
        EXPECT_GT(glm::length(lc->playerSpawnPoint->position() - points[0]->position()), 4.0f);
    }
    EXPECT_FALSE(gm->StoryCutscene->ownActive());
    EXPECT_FALSE(gm->InvinciblePanel->ownActive());
    EXPECT_FALSE(gm->SkipLevelBtn->ownActive());
    EXPECT_FALSE(gm->FailCutscene->ownActive());
    EXPECT_FALSE(gm->failMenuRetryPar->ownActive());

    ASSERT_EQ(gm->TotalEnemy.length(), 2);
    ASSERT_EQ(gm->FailEnemy.length(), 2);
    for (const auto& enemy : gm->TotalEnemy) {
        ASSERT_TRUE(enemy);
        EXPECT_NE(enemy->get<AI_Controller>(), nullptr);
        EXPECT_NE(enemy->get<engine::NavAgent>(), nullptr);
        EXPECT_NE(enemy->get<engine::Animator>(), nullptr);
        auto* catcher = enemy->get<engine::CapsuleCollider>();
        ASSERT_NE(catcher, nullptr);
        EXPECT_TRUE(catcher->isTrigger);
    }
    ASSERT_GE(gm->Player.length(), 3);
    EXPECT_EQ(gm->FailPlayer.length(), gm->Player.length());
    for (const auto& character : gm->Player) {
        ASSERT_TRUE(character);
        EXPECT_EQ(character->tag, "Player");
        EXPECT_NE(character->get<engine::Character>(), nullptr);
        auto* pc = character->get<PlayerController>();
        ASSERT_NE(pc, nullptr);
        EXPECT_TRUE(pc->Camera && pc->frontCamera && pc->backCamera && pc->DeathSpawnPoint && pc->DeathEffect &&
                    pc->SimpleMesh && pc->InvincibleMesh && pc->InvincibleObj);
    }
    EXPECT_FALSE(gm->FailedText.empty());
    EXPECT_FALSE(gm->WinText.empty());
    EXPECT_FALSE(gm->TipsText.empty());
    EXPECT_EQ(gm->TipsTextGameobject.length(), 2);
    EXPECT_EQ(errors(log), "");
}

// The trigger content of the levels: what level play and the tutorial take for granted. Each level
// has one win point just past the front door where the enemy's path ends, a scare of each kind and
// a light change, and harms (traps, fires) only under its hurdle parent, where the invincibility
// reaches them, and off the path the player follows ahead of the enemy.
TEST_F(LevelSceneTest, LevelVolumesStandWhereLevelPlayNeedsThem) {
    start(0);
    ASSERT_EQ(gm->Levels.length(), 10);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Object& root = *gm->Levels[level];
        auto* lc = root.get<LevelController>();
        ASSERT_NE(lc, nullptr);
        const auto& points = lc->Waypoints->children();
        ASSERT_GE(points.size(), 2u);

        std::vector<TriggerDetector*> volumes;
        collect(root, volumes);
        int wins = 0, animatorScares = 0, objectScares = 0, pictures = 0, lightChanges = 0;
        for (TriggerDetector* v : volumes) {
            Object& o = v->object();
            SCOPED_TRACE(o.path());
            const engine::Collider* trigger = triggerOf(o);
            ASSERT_NE(trigger, nullptr) << "a volume needs a trigger collider";
            switch (v->Name) {
                case Kind::WinPoint: {
                    ++wins;
                    const glm::vec3 last = points.back()->position(), before = points[points.size() - 2]->position();
                    EXPECT_LT(glm::length(o.position() - last), 2.5f);
                    EXPECT_GT(glm::length(o.position() - before), glm::length(last - before));
                    break;
                }
                case Kind::Fail: {
                    EXPECT_TRUE(isUnder(o, *lc->HurdlesParent)) << "a harm outside the hurdles hurts the invincible";
                    // The player's body, 0.35 wide and a little more, swept along the path.
                    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                        auto sweep = engine::ColliderShape::capsule(points[i]->position() + up * 0.6f,
                                                                    points[i + 1]->position() + up * 0.6f, 0.6f);
                        EXPECT_FALSE(sweep.overlaps(trigger->worldShape()))
                            << "on the way from " << points[i]->name() << " to " << points[i + 1]->name();
                    }
                    break;
                }
                case Kind::EnableAnimator:
                    ++animatorScares;
                    ASSERT_TRUE(v->objectAnimator);
                    EXPECT_FALSE(v->objectAnimator->enabled()) << "the scare enables it";
                    break;
                case Kind::EnableObject:
                    ++objectScares;
                    ASSERT_TRUE(v->jumpScareObject);
                    EXPECT_FALSE(v->jumpScareObject->ownActive()) << "the scare shows it";
                    break;
                case Kind::ScaryPicture: ++pictures; break;
                case Kind::DisableAnimator:
                    ++lightChanges;
                    ASSERT_FALSE(v->Light.empty());
                    for (const auto& animator : v->Light) {
                        ASSERT_TRUE(animator);
                        EXPECT_NE(animator->object().get<engine::Light>(), nullptr) << animator->object().path();
                    }
                    break;
                case Kind::MoveAroundTutorial:
                    EXPECT_EQ(level, 0) << "the move hint belongs to the first level";
                    EXPECT_TRUE(trigger->worldShape().overlaps(
                        engine::ColliderShape::sphere(lc->playerSpawnPoint->position() + up, 0.1f)))
                        << "the character appears inside the move-around volume";
                    break;
                default: ADD_FAILURE() << "a volume of no kind"; break;
            }
        }
        EXPECT_EQ(wins, 1);
        EXPECT_GE(animatorScares, 1);
        EXPECT_GE(objectScares, 1);
        EXPECT_GE(pictures, 1);
        EXPECT_GE(lightChanges, 1);

        // A fire burns as a trap, under the hurdles, off until its first flare.
        std::vector<FlameControl*> fires;
        collect(root, fires);
        for (FlameControl* fire : fires) {
            SCOPED_TRACE(fire->object().path());
            ASSERT_TRUE(fire->capsuleCollider);
            EXPECT_TRUE(fire->capsuleCollider->isTrigger);
            EXPECT_FALSE(fire->capsuleCollider->enabled());
            auto* harm = fire->object().get<TriggerDetector>();
            ASSERT_NE(harm, nullptr);
            EXPECT_EQ(harm->Name, Kind::Fail);
        }
        // A mover runs to a target that does not move with it, from farther than its arrival distance.
        std::vector<JumpScareRunController*> movers;
        collect(root, movers);
        for (JumpScareRunController* mover : movers) {
            SCOPED_TRACE(mover->object().path());
            ASSERT_TRUE(mover->Parent && mover->target);
            EXPECT_FALSE(isUnder(*mover->target, mover->object()));
            EXPECT_GT(glm::length(mover->target->position() - mover->object().position()), mover->reach);
        }
    }

    // The jump hint's volume stands on the first level's path.
    int jumpVolumes = 0;
    std::vector<engine::Collider*> colliders;
    collect(*gm->Levels[0], colliders);
    for (engine::Collider* c : colliders)
        if (c->object().tag == "ActiveJumpBt" && c->isTrigger) ++jumpVolumes;
    EXPECT_EQ(jumpVolumes, 1);

    ASSERT_FALSE(gm->ScaryImages.empty());
    for (const auto& picture : gm->ScaryImages) EXPECT_TRUE(picture);

    // The touch controls drive every character; the hurdles of an invincible player leave it alone.
    for (const auto& character : gm->Player) {
        auto* input = character->get<engine::CharacterInput>();
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(input->view);
        EXPECT_FALSE(world.service<engine::Physics>().layersCollide(character->layer, 30));
    }
    EXPECT_EQ(errors(log), "");
}

// A dropped chandelier falls as a body of its own onto the patch of floor marked "Ground" below it,
// and that meeting raises its dust; the walls and floor hold it.
TEST_F(LevelSceneTest, DroppedChandeliersLandAndRaiseDust) {
    start(2);
    std::vector<SmokeControl*> smokes;
    collect(*gm->Levels[2], smokes);
    ASSERT_FALSE(smokes.empty());
    for (SmokeControl* smoke : smokes) {
        Object& drop = smoke->object();
        SCOPED_TRACE(drop.path());
        auto* dust = drop.get<engine::VisualEffect>();
        ASSERT_NE(dust, nullptr);
        EXPECT_FALSE(drop.ownActive()) << "a scare volume shows it";
        const glm::vec3 from = drop.position();
        drop.setOwnActive(true);
        stepFor(world, 2.0);
        EXPECT_NEAR(drop.position().y, 0.0f, 0.05f);
        EXPECT_NEAR(glm::length(glm::vec2(drop.position().x - from.x, drop.position().z - from.z)), 0.0f, 0.05f);
        EXPECT_EQ(dust->playCount(), 1);
    }
    EXPECT_EQ(errors(log), "");
}

// What covers the screen during play without being a popup (the scary picture, the fade panel)
// lets the joystick's and the Sprint button's touches through; the pause panel's backdrop does not.
TEST_F(LevelSceneTest, ThePicturesOverThePlayLetTheControlsTouchesThroughAndThePausePanelDoesNot) {
    world.prefs().writeInt("MovementControls", 1);  // the joystick, not the touch zone
    world.prefs().writeInt("isTutorial", 1);        // the Sprint button shows from the start
    start(0);
    for (int frame = 0; frame < 25 * 60 && !gm->PlayerControls->activeInTree(); ++frame) world.step(kDt);
    ASSERT_TRUE(gm->PlayerControls->activeInTree());
    Object* kit = world.activeScene()->findPath("/UI/PlayerControls/Joystick/Kit");
    ASSERT_NE(kit, nullptr);
    ASSERT_TRUE(kit->activeInTree());
    ASSERT_TRUE(gm->SprintButton->activeInTree());
    auto& input = world.service<engine::TouchInput>();
    auto* events = world.findFirst<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    const glm::vec2 stick = kit->get<engine::RectArea>()->screenCenter();
    const glm::vec2 sprint = gm->SprintButton->get<engine::RectArea>()->screenCenter();

    struct Case {
        const char* what;
        std::vector<Object*> shown;
        bool reaches;
    };
    const std::vector<Case> cases = {
        {"nothing over the controls", {}, true},
        {"the scary picture", {gm->ScaryPicture.get()}, true},
        {"the fade panel", {gm->FadePanel.get()}, true},
        {"both", {gm->ScaryPicture.get(), gm->FadePanel.get()}, true},
        {"the pause panel", {gm->PausePanel.get()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Object* o : c.shown) o->setOwnActive(true);
        EXPECT_EQ(events->elementAt(sprint) == gm->SprintButton.get(), c.reaches);
        // A finger pushes the stick up and another holds Sprint down.
        input.pointerDown(1, stick);
        input.pointerMove(1, stick + glm::vec2(0.0f, 60.0f));
        input.pointerDown(2, sprint);
        world.step(kDt);
        EXPECT_EQ(input.axis("Vertical") > 0.5f, c.reaches);
        EXPECT_EQ(gm->SprintButton->get<engine::Button>()->pressed(), c.reaches);
        input.pointerUp(1, stick + glm::vec2(0.0f, 60.0f));
        input.pointerUp(2, sprint);
        world.step(kDt);
        for (Object* o : c.shown) o->setOwnActive(false);
    }
}
