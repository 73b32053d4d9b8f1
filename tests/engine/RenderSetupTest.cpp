// What a window's renderer takes from the world: where a mesh renderer puts its mesh, the texture it
// loads, and which of several cameras is shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <glm/glm.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"

using engine::Camera;
using engine::MeshRenderer;
using engine::World;

namespace {

glm::vec3 place(const MeshRenderer& r, glm::vec3 meshPoint) { return glm::vec3(r.modelMatrix() * glm::vec4(meshPoint, 1.0f)); }

void expectNear(glm::vec3 found, glm::vec3 want) {
    EXPECT_NEAR(found.x, want.x, 1e-4f);
    EXPECT_NEAR(found.y, want.y, 1e-4f);
    EXPECT_NEAR(found.z, want.z, 1e-4f);
}

}  // namespace

TEST(RenderSetupTest, AMeshTakesItsSizeAndCentreInItsObjectsUnitsUnderTheObjectsPlacement) {
    engine::LogCapture log;
    World world;
    // A wall 4 long, 3 high and 0.2 thick standing on its object's origin, on an object turned a
    // quarter round y and doubled in size, under a parent moved 10 along x.
    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "House", "position": [10, 0, 0], "children": [
            {"name": "Wall", "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [
                {"type": "MeshRenderer", "shape": "Box", "size": [4, 3, 0.2], "center": [0, 1.5, 0]}]}]},
        {"name": "Plain", "position": [1, 2, 3], "components": [{"type": "MeshRenderer", "shape": "Sphere"}]}]})"),
                       "Meshes");
    const MeshRenderer& wall = *world.findObject("Wall")->get<MeshRenderer>();
    expectNear(wall.size, {4, 3, 0.2f});
    expectNear(wall.center, {0, 1.5f, 0});
    // The box's corners (half a unit out) land 4 x 3 x 0.2 apart in the object's units, twice that in
    // the world, its x along the world's -z after the quarter turn, standing on the floor.
    expectNear(place(wall, {0, -0.5f, 0}), {10, 0, 5});
    expectNear(place(wall, {0, 0.5f, 0}), {10, 6, 5});
    expectNear(place(wall, {0.5f, 0, 0}), {10, 3, 1});
    expectNear(place(wall, {0, 0, 0.5f}), {10.2f, 3, 5});

    // Without the fields the mesh sits as the object does: size 1, no offset.
    const MeshRenderer& plain = *world.findObject("Plain")->get<MeshRenderer>();
    expectNear(plain.size, {1, 1, 1});
    expectNear(plain.center, {0, 0, 0});
    expectNear(place(plain, {0.5f, 0, 0}), {1.5f, 2, 3});

    EXPECT_THROW(world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Bad", "components": [
                                        {"type": "MeshRenderer", "size": [1, 2]}]}]})"),
                                    "Bad"),
                 engine::SceneFileError);
}

// A mesh's texture is an asset field like a raw image's: one texture per path, shared with the UI's,
// written back as its path, none when absent or null, and an empty stand-in with one error line naming
// the file when the file cannot be read, the rest of the scene loading.
TEST(RenderSetupTest, AMeshsTextureLoadsAsATextureAssetByItsPath) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("render-setup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "images");
    std::ofstream(root / "images/wood.json") << R"({"width": 8, "height": 4, "color": [0.5, 0.3, 0.1, 1]})";
    engine::LogCapture log;
    World world(engine::WorldOptions{.dataDir = root});
    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "Table", "components": [{"type": "MeshRenderer", "texture": "images/wood.json"}]},
        {"name": "Chair", "components": [{"type": "MeshRenderer", "shape": "Capsule", "texture": "images/wood.json"}]},
        {"name": "Poster", "components": [{"type": "RawImage", "texture": "images/wood.json"}]},
        {"name": "Bare", "components": [{"type": "MeshRenderer"}]},
        {"name": "Cleared", "components": [{"type": "MeshRenderer", "texture": null}]},
        {"name": "Lost", "components": [{"type": "MeshRenderer", "texture": "images/gone.png"}]}]})"),
                       "Textured");
    auto texture = [&](const char* name) { return world.findObject(name)->get<MeshRenderer>()->texture; };
    ASSERT_TRUE(texture("Table"));
    EXPECT_EQ(texture("Table")->path, "images/wood.json");
    EXPECT_EQ(texture("Table")->width(), 8);
    EXPECT_FLOAT_EQ(texture("Table")->image.color[1], 0.3f);
    EXPECT_EQ(texture("Chair"), texture("Table"));
    EXPECT_EQ(world.findObject("Poster")->get<engine::RawImage>()->texture, texture("Table"));
    EXPECT_FALSE(texture("Bare"));
    EXPECT_FALSE(texture("Cleared"));

    // What the inspection side of reflection reads: the path, or null.
    MeshRenderer* table = world.findObject("Table")->get<MeshRenderer>();
    const auto* field = table->classInfo().findField("texture");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type->name(), "texture");
    EXPECT_EQ(field->type->write(field->address(table)), engine::json("images/wood.json"));
    MeshRenderer* bare = world.findObject("Bare")->get<MeshRenderer>();
    EXPECT_EQ(field->type->write(field->address(bare)), engine::json(nullptr));

    ASSERT_TRUE(texture("Lost"));
    EXPECT_EQ(texture("Lost")->path, "images/gone.png");
    EXPECT_EQ(texture("Lost")->width(), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("images/gone.png"));

    // Not a path: refused, naming the field's kind.
    try {
        world.loadSceneNow(engine::json::parse(R"({"objects": [{"name": "Odd", "components": [
                               {"type": "MeshRenderer", "texture": 3}]}]})"),
                           "Odd");
        ADD_FAILURE() << "loaded";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("texture"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(root);
}

TEST(RenderSetupTest, TheShownCameraIsTheLiveOneOfTheHighestDepthAndOfEqualsTheLast) {
    engine::LogCapture log;
    World world;
    world.loadSceneNow(engine::json::parse(R"({"objects": [
        {"name": "Overlay", "components": [{"type": "Camera", "depth": -1}]},
        {"name": "Cutscene", "components": [{"type": "Camera"}]},
        {"name": "Player", "children": [
            {"name": "Back", "components": [{"type": "Camera"}]},
            {"name": "Front", "components": [{"type": "Camera", "depth": -1}]}]}]})"),
                       "Cameras");
    engine::Object* overlay = world.findObject("Overlay");
    engine::Object* cutscene = world.findObject("Cutscene");
    engine::Object* player = world.findObject("Player");
    auto shown = [&] {
        const Camera* c = Camera::shown(world);
        return c ? c->object().name() : std::string("none");
    };
    EXPECT_EQ(shown(), "Back");  // of the two of depth 0, the later
    player->setOwnActive(false);
    EXPECT_EQ(shown(), "Cutscene");
    cutscene->get<Camera>()->setEnabled(false);
    EXPECT_EQ(shown(), "Overlay");
    overlay->get<Camera>()->depth = 2;
    player->setOwnActive(true);
    EXPECT_EQ(shown(), "Overlay");  // a higher depth wins wherever it stands
    overlay->setOwnActive(false);
    player->setOwnActive(false);
    EXPECT_EQ(shown(), "none");
}
