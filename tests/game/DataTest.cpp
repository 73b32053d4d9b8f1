// The game's data as shipped: every scene of the build list and every template loads without an
// error line, every level of the level scene builds and plays its enemy's intro run, and the level
// data keeps the limits that level play relies on.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Character.h"
#include "engine/ColliderShape.h"
#include "engine/Log.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/SceneBuilder.h"
#include "engine/World.h"
#include "game/level/AI_Controller.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerController.h"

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

void collectBoxes(Object& o, std::vector<const engine::BoxCollider*>& out) {
    for (const auto& c : o.components())
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(c.get())) out.push_back(box);
    for (Object* child : o.children()) collectBoxes(*child, out);
}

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
