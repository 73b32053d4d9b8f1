#pragma once
// Draws a world with OpenGL ES 3.0 (or OpenGL 3.3 core limited to what ES 3.0 has): the active
// camera's view of the mesh renderers, lit by the scene's lights and fogged, the particles as
// camera-facing quads, then the screen-space UI in drawing order: images with their sprites, tints and
// fill, raw images, buttons tinted by their state, sliders, scroll views clipping their content, the
// touch-input kit's looks, and texts in DejaVu Sans, centred and wrapped to their rectangles. It only
// reads the world.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GlTextures.h"

namespace engine {

class Camera;
class MeshRenderer;
class Object;
class Text;
class World;

class GlRenderer {
public:
    // Needs a current GL context; `es` says whether it is an ES one (the shaders' dialect). Throws
    // std::runtime_error when a shader does not build.
    explicit GlRenderer(bool es);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void draw(const World& world, glm::ivec2 screen);
    // The drawn frame as rows of RGBA bytes, top row first.
    std::vector<unsigned char> readPixels(glm::ivec2 screen) const;

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
        float radius = 0.0f;  // of the sphere about the mesh's origin that holds every vertex
    };
    // A mesh renderer in view this frame, with its distance from the camera.
    struct Drawn {
        const MeshRenderer* renderer;
        glm::mat4 model;
        glm::vec3 centre;
        float radius;    // of its bounding sphere
        float distance;  // from the camera to the nearest of its bounding sphere
    };
    struct TextTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
        bool used = false;
    };
    // The shown camera's view, from its view-projection matrix.
    void drawScene(const World& world, const Camera& camera, const glm::mat4& viewProj);
    void drawUi(const World& world, glm::ivec2 screen);
    void drawParticles(const World& world, const Camera& camera, const glm::mat4& viewProj);
    // A rectangle in pixels from the bottom-left corner: plain, or showing the `uv` share of a texture
    // (left, top, right, bottom), or the ellipse inside it when `round`.
    void drawRect(glm::vec2 min, glm::vec2 size, const float color[4], unsigned texture,
                  glm::vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f}, bool round = false);
    void drawElement(const Object& o, glm::ivec2 screen);
    void drawText(const Object& o, const Text& text, glm::ivec2 screen);
    void* font(int pixelSize);  // the UI font at a size, null when it cannot be opened
    const TextTexture* textTexture(const std::string& text, int pixelSize, const float color[4]);

    bool es_;
    // A mesh program for a number of lights, with or without a texture; its uniforms' places, the
    // frame its per-frame uniforms were set for and the lights it holds.
    struct MeshProgram {
        unsigned id = 0;
        int viewProj = -1, camPos = -1, ambient = -1, fogColor = -1, fog = -1, texture = -1;
        int model = -1, normalMat = -1, color = -1, emissive = -1;
        int lightKind = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightRange = -1, lightCos = -1;
        std::uint64_t frame = 0;
        std::vector<int> lamps;
    };
    MeshProgram& meshProgram(int lights, bool textured);  // built the first time it is asked for

    std::map<int, MeshProgram> meshPrograms_;  // by lights * 2 + textured
    std::uint64_t frame_ = 0;
    unsigned uiProgram_ = 0;
    // The UI program's per-rectangle uniforms, looked up once.
    struct {
        int rect = -1, color = -1, uv = -1, textured = -1, round = -1;
    } ui_;
    std::vector<Mesh> meshes_;  // by MeshRenderer::Shape
    unsigned quadVao_ = 0, quadVbo_ = 0;
    std::map<int, void*> fonts_;  // by pixel size
    bool fontMissing_ = false;
    std::map<std::string, TextTexture> texts_;
    GlTextures textures_;
    glm::ivec2 screen_{0};
    unsigned particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
    std::vector<Drawn> drawn_;  // this frame's meshes in view, kept to spare the allocations
    std::vector<float> particleVertices_;  // this frame's quads, kept to spare the allocations
};

}  // namespace engine
