// The GL renderer: primitive meshes, their lit and fogged shading, particles, and the UI's quads and texts.

#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/platform/JoystickLook.h"
#include "engine/platform/TouchButtonLook.h"
#include "engine/render/gl/ClipRect.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Caps the lights per mesh and sizes both the fixed arrays in drawScene and the largest shader
// program. Light counts 0 to 8, each with and without a texture, give up to 18 mesh programs, so a
// higher cap means more possible programs and a bigger one built at the start.
constexpr int kMaxLights = 8;
// The UI's texts all come from this one file, opened once per pixel size by font(). If it cannot
// be opened, texts are left out and the rest is still drawn.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text has no #version line because link() puts one in front. The locations 0, 1 and 2 must
// match the attribute layout the constructor sets up. The world position is passed on since the
// fragment shader measures light distances and fog from it.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;  // rows run top first, as the textures' do
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// LIGHTS (0 to kMaxLights) and TEXTURED (0 or 1) are defined ahead of this text: each pair of them is
// a program of its own, so that a mesh pays for the lights that reach it and for a texture only where
// it has one (a software renderer runs both sides of a branch and every turn of a loop).
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
#if TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
#if LIGHTS > 0
uniform int uLightKind[LIGHTS];
uniform vec3 uLightPos[LIGHTS];
uniform vec3 uLightDir[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightRange[LIGHTS];
uniform float uLightCos[LIGHTS];
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; end <= start: no fog
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight;
        float reach = 1.0;
        if (uLightKind[i] == 2) {
            toLight = -uLightDir[i];
        } else {
            vec3 d = uLightPos[i] - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            float k = clamp(1.0 - dist / max(uLightRange[i], 1e-4), 0.0, 1.0);
            reach = k * k;
            if (uLightKind[i] == 0) {
                float c = dot(-toLight, uLightDir[i]);
                reach *= smoothstep(uLightCos[i], mix(uLightCos[i], 1.0, 0.2), c);
            }
        }
        // Both faces take light: the meshes are drawn without face culling.
        light += uLightColor[i] * reach * abs(dot(n, toLight));
    }
#endif
    // The texture tints the lit surface; the glow is added over it as it is.
    vec4 surface = uColor;
#if TEXTURED
    surface *= texture(uTexture, vUv);
#endif
    vec3 colour = surface.rgb * light + uEmissive;
    if (uFog.y > uFog.x) {
        float f = clamp((length(vWorld - uCamPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        colour = mix(colour, uFogColor, f);
    }
    fragColor = vec4(colour, surface.a);
}
)";

// Turns the unit quad into a pixel rectangle and then into clip space: on an 800 pixel wide screen
// x = 200 becomes 200 / 800 * 2 - 1 = -0.5. The quad's y runs up while texture rows run down,
// hence 1.0 - aPos.y, which puts the first row at the rectangle's top.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
uniform vec4 uRect;  // x, y, width, height in pixels from the bottom-left corner
uniform vec2 uScreen;
uniform vec4 uUv;    // the texture's share shown: left, top, right, bottom (rows run top first)
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = mix(uUv.xy, uUv.zw, vec2(aPos.x, 1.0 - aPos.y));
    vLocal = aPos;
    vec2 p = uRect.xy + aPos * uRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For round shapes d is 0 at the centre, 1 where the ellipse touches the rectangle's sides and
// about 1.41 at the corners. fwidth(d) is roughly how much d changes over a pixel, so the alpha
// falls to zero over about one pixel whatever the size drawn.
const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
out vec4 fragColor;
uniform vec4 uColor;
uniform int uTextured;
uniform int uRound;  // 1: the ellipse inside the rectangle, its edge smoothed over a pixel
uniform sampler2D uTexture;
void main() {
    vec4 c = uTextured != 0 ? uColor * texture(uTexture, vUv) : uColor;
    if (uRound != 0) {
        float d = length(vLocal * 2.0 - 1.0);
        float edge = max(fwidth(d), 1e-4);
        c.a *= 1.0 - smoothstep(1.0 - edge, 1.0, d);
    }
    fragColor = c;
}
)";

// A particle: a quad about its centre, turned to face the camera, round and soft at its edge.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;  // -0.5 .. 0.5 on the camera's right and up
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner * 2.0;
    vColor = aColor;
    vec3 p = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * aSize;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Alpha stays full out to 0.4 of the quad's half width and fades to nothing at 1.0. The corners,
// at about 1.41, are fully transparent, so the square outline does not show.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.4, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

// Must equal the sum of the attribute sizes in the constructor and the number of floats
// drawParticles writes per vertex; a change to one needs the other two.
constexpr int kParticleFloats = 10;  // per vertex: centre 3, corner 2, colour 4, size 1

// Returns a shader the caller owns. On failure the shader is deleted and the driver's log, cut to
// fit the buffer, travels in the exception.
unsigned compile(GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("a shader does not build: ") + log);
    }
    return s;
}

// Builds one program from two shader texts that carry no version of their own. The caller owns the
// result and must have a GL context current.
unsigned link(bool es, const char* vertex, const std::string& fragment) {
    // #version has to be the first thing in a shader, so anything a caller adds, such as the
    // LIGHTS and TEXTURED defines, lands after this header. GLSL ES has no default float precision
    // in fragment shaders, which is why the ES header states one.
    const std::string header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    GLuint vs = compile(GL_VERTEX_SHADER, header + vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL frees it once the program it is attached to is
    // deleted, so the program stays usable.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("a shader program does not link: ") + log);
    }
    return p;
}

// Serves as the stride of the vertex attributes and as the step when walking the vertices; it must
// match what MeshData::add appends.
constexpr int kMeshFloats = 8;  // per vertex: position 3, normal 3, texture coordinates 2

// A mesh in main memory, built by the functions below and copied into GL buffers by the
// constructor. Indices are 16 bit, which limits a mesh to 65536 vertices.
struct MeshData {
    std::vector<float> vertices;  // position, normal, texture coordinates
    std::vector<unsigned short> indices;
    void add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // The number of vertices so far, and so the index the next added vertex will get.
    unsigned short count() const { return static_cast<unsigned short>(vertices.size() / kMeshFloats); }
};

// Where a texture's right and up point on a face seen from outside: up is +y on the sides and +z on
// the top and bottom, right is across it. The world's axes are x right, y up, z ahead.
glm::vec2 faceUv(glm::vec3 p, glm::vec3 n) {
    // For the face towards -z, n = (0, 0, -1) and up = (0, 1, 0) give right = (1, 0, 0). Its
    // corner (0.5, 0.5, -0.5) then gets (1, 0), the right end of the image's top row.
    const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::cross(n, up);
    return {glm::dot(p, right) + 0.5f, 0.5f - glm::dot(p, up)};
}

// A unit cube centred on the origin with four vertices per face, 24 in all. Corners are not shared
// between faces, since each face needs its own normal and texture coordinates.
MeshData boxMesh() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Any axis lying in the face will do for u; a second choice is needed for the top and
        // bottom because the cross product of n with a parallel axis would be zero.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const unsigned short base = m.count();
        for (int i = 0; i < 4; ++i) {
            // The corners go around the face: (-,-), (+,-), (+,+), (-,+). That order lets the two
            // triangles 0 1 2 and 0 2 3 cover the square.
            const float a = (i == 1 || i == 2) ? 0.5f : -0.5f, b = i >= 2 ? 0.5f : -0.5f;
            const glm::vec3 p = n * 0.5f + u * a + v * b;
            m.add(p, n, faceUv(p, n));
        }
        m.indices.insert(m.indices.end(), {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
                                           base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
    }
    return m;
}

// A sphere of radius 0.5, its upper half raised and its lower half lowered by `stretch` (a capsule).
// Its texture goes once around by longitude, rightwards seen from outside, and from pole to pole by
// the distance along the surface, so a capsule's straight middle takes its share of the image.
MeshData roundMesh(float stretch) {
    MeshData m;
    constexpr int kRings = 12, kSegments = 20;
    // The equator is listed twice, once raised and once lowered, making 14 rings. The strip
    // between the two copies is the capsule's straight wall; with a stretch of 0 it has no height
    // and the mesh is a plain sphere.
    std::vector<std::pair<float, float>> rings;  // polar angle, height offset
    for (int i = 0; i <= kRings / 2; ++i) rings.emplace_back(glm::pi<float>() * i / kRings, stretch);
    for (int i = kRings / 2; i <= kRings; ++i) rings.emplace_back(glm::pi<float>() * i / kRings, -stretch);
    // Half the circumference of a circle of radius 0.5 plus the straight wall: about 1.571 for the
    // sphere and 2.571 for a stretch of 0.5.
    const float meridian = glm::pi<float>() * 0.5f + 2.0f * stretch;  // from pole to pole
    for (auto [phi, offset] : rings) {
        // The distance from the top pole along the surface. With a stretch of 0.5 the upper
        // equator lies at 0.785 and the lower at 1.785, so the wall takes the image from about
        // 0.31 to 0.69 of its height.
        const float down = phi * 0.5f + (offset < 0.0f ? 2.0f * stretch : 0.0f);
        // One vertex more than there are segments: the last repeats the first one's place but has
        // a texture x of 1 instead of 0. Without it the last segment would squeeze the whole image
        // backwards into itself.
        for (int j = 0; j <= kSegments; ++j) {
            const float theta = glm::two_pi<float>() * j / kSegments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m.add(n * 0.5f + glm::vec3(0, offset, 0), n, {static_cast<float>(j) / kSegments, down / meridian});
        }
    }
    // Vertices per ring, the seam's repeat included; a vertex and the one below it on the next
    // ring are this far apart.
    const int row = kSegments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int j = 0; j < kSegments; ++j) {
            const auto a = static_cast<unsigned short>(r * row + j), b = static_cast<unsigned short>(a + row);
            m.indices.insert(m.indices.end(), {a, b, static_cast<unsigned short>(a + 1), static_cast<unsigned short>(a + 1), b,
                                               static_cast<unsigned short>(b + 1)});
        }
    return m;
}

// A unit square lying flat at y = 0 with its normal up. Culling is off and the shader lights both
// faces, so it shows from below as well.
MeshData planeMesh() {
    MeshData m;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p((i == 1 || i == 2) ? 0.5f : -0.5f, 0.0f, i >= 2 ? 0.5f : -0.5f);
        m.add(p, {0, 1, 0}, faceUv(p, {0, 1, 0}));
    }
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Gives -1 for a uniform the program does not have or does not use, and GL silently ignores values
// set at -1.
GLint at(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Needs a current GL context, as do the destructor and the drawing methods. A shader that does not
// build ends construction with an exception; a text library that does not start only costs the
// texts.
GlRenderer::GlRenderer(bool es) : es_(es) {
    // The plainest program and the fullest are built at once, so that a driver that cannot build
    // the mesh shader says so at the start.
    meshProgram(0, false);
    // The largest light arrays with a texture: the variant that asks most of the driver. The ones
    // in between are built by meshProgram() when a mesh first needs them.
    meshProgram(kMaxLights, true);
    uiProgram_ = link(es, kUiVertex, kUiFragment);
    // Filled by position, so the order here has to follow the order of the struct's fields.
    ui_ = {at(uiProgram_, "uRect"), at(uiProgram_, "uColor"), at(uiProgram_, "uUv"), at(uiProgram_, "uTextured"),
           at(uiProgram_, "uRound")};
    // The order box, sphere, capsule, plane is a contract: drawScene uses a renderer's shape as
    // the index into meshes_.
    for (const MeshData& data : {boxMesh(), roundMesh(0.0f), roundMesh(0.5f), planeMesh()}) {
        Mesh mesh;
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ebo);
        // The index buffer's binding is stored in the bound vertex array, so drawScene needs to
        // bind only the vertex array before drawing.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned short)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        const int sizes[] = {3, 3, 2};
        // The offset counts floats and runs 0, 3, 6. It must grow by sizes[i] before i moves on,
        // so the order of the two steps in the loop header matters.
        for (int i = 0, offset = 0; i < 3; offset += sizes[i], ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(i));
            glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, kMeshFloats * sizeof(float),
                                  reinterpret_cast<void*>(offset * sizeof(float)));
        }
        mesh.count = static_cast<int>(data.indices.size());
        // The farthest vertex from the origin gives the bounding sphere that culling and light
        // selection use: about 0.87 for the box, 0.5 for the sphere, 1 for the capsule and 0.71
        // for the plane.
        for (std::size_t v = 0; v < data.vertices.size(); v += kMeshFloats)
            mesh.radius = std::max(mesh.radius, glm::length(glm::make_vec3(&data.vertices[v])));
        meshes_.push_back(mesh);
    }
    // Two triangles covering 0 to 1 both ways. One buffer serves every UI rectangle, as the vertex
    // shader places and sizes it from uRect.
    const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    particleProgram_ = link(es, kParticleVertex, kParticleFragment);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The same layout drawParticles writes: centre, corner, colour, size. The buffer gets its
    // contents there, batch by batch.
    const int sizes[] = {3, 2, 4, 1};
    for (int i = 0, offset = 0; i < 4; offset += sizes[i], ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
    }
    glBindVertexArray(0);
    // With this set font() returns null, so texts are skipped without further attempts.
    if (TTF_Init() != 0) fontMissing_ = true;
}

// The GL context must still be current here. Fonts are closed before TTF_Quit, because they belong
// to the library it shuts down.
GlRenderer::~GlRenderer() {
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (TTF_WasInit()) TTF_Quit();
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    for (const auto& [key, program] : meshPrograms_) glDeleteProgram(program.id);
    glDeleteProgram(uiProgram_);
    glDeleteProgram(particleProgram_);
}

// Draws one whole frame: meshes first, since they fill the depth buffer that particles are tested
// against, then particles, then the UI over everything with no depth test. Presenting the frame is
// left to the caller.
void GlRenderer::draw(const World& world, glm::ivec2 screen) {
    // A minimised window may report a size of 0; at least 1 pixel each way keeps the aspect ratio
    // and the UI shader from dividing by zero.
    screen_ = glm::max(screen, glm::ivec2(1));
    glViewport(0, 0, screen_.x, screen_.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clearing obeys the depth mask and the scissor, so drawParticles must turn depth writes back
    // on and drawUi must turn the scissor off, or the next frame would be cleared only in part.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With no camera to show, the frame is black behind the UI.
    if (const Camera* camera = Camera::shown(world)) {
        // The world looks along +z; GL's view space along -z.
        const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camera->object().worldMatrix());
        const float aspect = static_cast<float>(screen_.x) / static_cast<float>(screen_.y);
        // The projection divides by the near distance's share and by far minus near, so both
        // planes are kept apart and in front of the eye: 0 and 0 become 0.01 and 0.02.
        const float nearClip = std::max(camera->nearClip, 0.01f);
        const float farClip = std::max(camera->farClip, nearClip + 0.01f);
        const glm::mat4 viewProj = glm::perspective(glm::radians(camera->fieldOfView), aspect, nearClip, farClip) * view;
        drawScene(world, *camera, viewProj);
        drawParticles(world, *camera, viewProj);
    }
    drawUi(world, screen_);
}

// Returns the program for a light count and texture choice, building it at first use, so a new
// combination costs a shader build in the middle of a frame. The key packs both: 3 lights with a
// texture is 3 * 2 + 1 = 7.
GlRenderer::MeshProgram& GlRenderer::meshProgram(int lights, bool textured) {
    MeshProgram& p = meshPrograms_[lights * 2 + (textured ? 1 : 0)];
    if (p.id) return p;
    p.id = link(es_, kMeshVertex,
                "#define LIGHTS " + std::to_string(lights) + "\n#define TEXTURED " + (textured ? "1" : "0") + "\n" +
                    kMeshFragment);
    // The variants differ in their uniforms: without a texture or lights some locations come back
    // as -1. Setting those does nothing, so drawScene needs no case for each variant.
    for (auto [field, name] : std::initializer_list<std::pair<GLint MeshProgram::*, const char*>>{
             {&MeshProgram::viewProj, "uViewProj"},   {&MeshProgram::camPos, "uCamPos"},
             {&MeshProgram::ambient, "uAmbient"},     {&MeshProgram::fogColor, "uFogColor"},
             {&MeshProgram::fog, "uFog"},             {&MeshProgram::texture, "uTexture"},
             {&MeshProgram::model, "uModel"},         {&MeshProgram::normalMat, "uNormalMat"},
             {&MeshProgram::color, "uColor"},         {&MeshProgram::emissive, "uEmissive"},
             {&MeshProgram::lightKind, "uLightKind"}, {&MeshProgram::lightPos, "uLightPos"},
             {&MeshProgram::lightDir, "uLightDir"},   {&MeshProgram::lightColor, "uLightColor"},
             {&MeshProgram::lightRange, "uLightRange"}, {&MeshProgram::lightCos, "uLightCos"}})
        p.*field = at(p.id, name);
    return p;
}

// Gathers lights and fog, culls and sorts the meshes, then draws them while resending as little
// uniform data as it can. It leaves the depth test off for the passes that follow.
void GlRenderer::drawScene(const World& world, const Camera& camera, const glm::mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Meshes are opaque: a colour's alpha reaches the framebuffer but does not let what is behind
    // show through.
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    const glm::vec3 camPos = camera.object().position();

    // Each mesh is lit by at most kMaxLights lights: the directional ones, then the spot and point
    // lights that reach its bounding sphere, nearest to the camera first.
    std::vector<std::pair<float, const Light*>> lights;
    const Fog* fog = nullptr;
    world.walkActive([&](Object& o) {
        const Light* l = o.get<Light>();
        if (l && l->enabled()) {
            // Lights are ranked by the near edge of their reach, not by their centre: one 10 away
            // with a range of 4 ranks at 6, ahead of one 7 away with a range of 0.5 at 6.5. Minus
            // infinity puts directional lights first, so nearer lamps cannot crowd them out of the
            // limit.
            const float away = l->kind == Light::Kind::Directional ? -std::numeric_limits<float>::infinity()
                                                                   : glm::distance(o.position(), camPos) - l->range;
            lights.emplace_back(away, l);
        }
        const Fog* f = o.get<Fog>();
        // The first enabled fog met in the walk wins; others are ignored.
        if (f && f->enabled() && !fog) fog = f;
        return false;
    });
    // Stable, so lights of equal rank, all directional ones among them, keep the walk's order and
    // the choice does not flicker between frames.
    std::stable_sort(lights.begin(), lights.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A light with its values worked out once per frame, ready for the shader. The shader compares
    // kind with 2 for directional and 0 for a spot, so the numbers of Light::Kind must stay in
    // step with it.
    struct Lamp {
        int kind;
        glm::vec3 pos, dir, col;
        float range, cosHalf;
    };
    std::vector<Lamp> lamps;
    lamps.reserve(lights.size());
    for (const auto& [away, l] : lights) {
        const Object& o = l->object();
        // spotAngle is the full cone, so half of it is used: 60 degrees gives cos 30 = 0.866, and
        // the shader fades the light in from there to 0.893. The clamp to 179 keeps the half angle
        // below 90 degrees.
        lamps.push_back({static_cast<int>(l->kind), o.position(), glm::normalize(o.forward()),
                         glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity, l->range,
                         std::cos(glm::radians(std::clamp(l->spotAngle, 0.0f, 179.0f) * 0.5f))});
    }

    // Only the meshes on layers the camera shows whose bounding sphere meets the view (between the clip
    // planes too) are drawn, nearest first, so that the depth test spares the shading of what lies
    // behind them.
    glm::vec4 planes[6];
    // glm stores columns, so the transpose makes t[i] the matrix's row i. A point is in view when
    // -w <= x, y, z <= w, and each of those six limits is the last row plus or minus another row.
    const glm::mat4 t = glm::transpose(viewProj);
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = t[3] + t[i];
        planes[2 * i + 1] = t[3] - t[i];
    }
    // With the normal at length 1, the dot product below is a distance in world units and can be
    // compared with a radius.
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    // Kept as a member so its storage is reused. The renderer pointers in it are valid only for
    // the walk and drawing of this frame.
    drawn_.clear();
    world.walkActive([&](Object& o) {
        const MeshRenderer* r = o.get<MeshRenderer>();
        if (!r || !r->enabled() || !camera.showsLayer(o.layer)) return false;
        const auto shape = static_cast<std::size_t>(r->shape);
        // A shape with no mesh is dropped here, which is what makes indexing meshes_ further down
        // valid.
        if (shape >= meshes_.size()) return false;
        const glm::mat4 m = r->modelMatrix();
        // The meshes are centred on their origin, so the matrix's translation is also the centre
        // of the bounding sphere.
        const glm::vec3 centre(m[3]);
        // The largest axis scale is used so that the sphere encloses an unevenly scaled mesh: a
        // box scaled 1, 4, 1 gets a radius of about 0.87 * 4 = 3.46.
        const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        const float radius = meshes_[shape].radius * scale;
        // A mesh is dropped once its sphere lies wholly outside one plane. Near the view's corners
        // a sphere may pass though nothing of it shows, which costs a draw but loses no mesh.
        for (const glm::vec4& plane : planes)
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
        // The distance is to the sphere's near side and goes negative when the camera is inside
        // it, which sorts such a mesh to the front.
        drawn_.push_back({r, m, centre, radius, glm::distance(centre, camPos) - radius});
        return false;
    });
    std::stable_sort(drawn_.begin(), drawn_.end(), [](const Drawn& a, const Drawn& b) { return a.distance < b.distance; });

    // GL programs keep their uniform values, so a new frame number marks every program's camera
    // and fog values as out of date without visiting them.
    ++frame_;
    const MeshProgram* current = nullptr;
    std::vector<int> chosen, shown;  // the lamps of this mesh and those the current program holds
    for (const Drawn& d : drawn_) {
        const MeshRenderer* r = d.renderer;
        chosen.clear();
        // The lamps are already ranked, so stopping at the limit keeps the best ones. The indices
        // come out in rising order, so the same set of lamps always gives an equal list for the
        // comparison below.
        for (int i = 0; i < static_cast<int>(lamps.size()) && static_cast<int>(chosen.size()) < kMaxLights; ++i)
            if (lamps[i].kind == static_cast<int>(Light::Kind::Directional) ||
                glm::distance(lamps[i].pos, d.centre) < lamps[i].range + d.radius)
                chosen.push_back(i);
        // A texture that cannot be shown leaves the plain colour (its cache says why, naming the object).
        const GlTextures::Look look = textures_.of(r->texture, &r->object());
        // The program has exactly as many lights as were chosen, so its shader loop has no idle
        // turns. `current` points into meshPrograms_ while later meshes may add programs, so that
        // container must not move its entries.
        MeshProgram& p = meshProgram(static_cast<int>(chosen.size()), look.texture != 0);
        if (&p != current) {
            glUseProgram(p.id);
            // Runs at a program's first use in a frame. Programs that no mesh needs this frame are
            // not touched.
            if (p.frame != frame_) {
                p.frame = frame_;
                glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform3fv(p.camPos, 1, glm::value_ptr(camPos));
                glUniform3f(p.ambient, 0.06f, 0.06f, 0.07f);
                if (fog) glUniform3f(p.fogColor, fog->color.r, fog->color.g, fog->color.b);
                // Equal start and end make the shader skip fog, so the colour may stay unset when
                // there is none.
                glUniform2f(p.fog, fog ? fog->start : 0.0f, fog ? fog->end : 0.0f);
                glUniform1i(p.texture, 0);
                // The list holds indices into this frame's lamps. The same indices next frame may
                // mean other or moved lights, so it is emptied to force a new upload.
                p.lamps.clear();
            }
            current = &p;
        }
        // Each program remembers the lamps it last received. Two meshes in a row lit by lamps 0
        // and 2 share one upload, even if a mesh with another program is drawn between them.
        if (!chosen.empty() && chosen != p.lamps) {
            p.lamps = chosen;
            int kinds[kMaxLights];
            glm::vec3 pos[kMaxLights], dir[kMaxLights], col[kMaxLights];
            float range[kMaxLights], cosHalf[kMaxLights];
            const int count = static_cast<int>(chosen.size());
            for (int k = 0; k < count; ++k) {
                const Lamp& lamp = lamps[chosen[k]];
                kinds[k] = lamp.kind;
                pos[k] = lamp.pos;
                dir[k] = lamp.dir;
                col[k] = lamp.col;
                range[k] = lamp.range;
                cosHalf[k] = lamp.cosHalf;
            }
            glUniform1iv(p.lightKind, count, kinds);
            glUniform3fv(p.lightPos, count, glm::value_ptr(pos[0]));
            glUniform3fv(p.lightDir, count, glm::value_ptr(dir[0]));
            glUniform3fv(p.lightColor, count, glm::value_ptr(col[0]));
            glUniform1fv(p.lightRange, count, range);
            glUniform1fv(p.lightCos, count, cosHalf);
        }
        const glm::mat4& m = d.model;
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
        // where the model matrix itself would tilt them. The fragment shader normalises the
        // result, so its length does not matter.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(m));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(n));
        glUniform4f(p.color, r->color.r * look.color[0], r->color.g * look.color[1], r->color.b * look.color[2],
                    r->color.a * look.color[3]);
        glUniform3f(p.emissive, r->emissive.r, r->emissive.g, r->emissive.b);
        if (look.texture) glBindTexture(GL_TEXTURE_2D, look.texture);
        const Mesh& mesh = meshes_[static_cast<std::size_t>(r->shape)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

// Every emitter's particles in the shown camera's view: the blended ones far to near, then the ones
// that add light. They are tested against the meshes' depth but write none, so they never hide each
// other or what lies behind them.
void GlRenderer::drawParticles(const World& world, const Camera& camera, const glm::mat4& viewProj) {
    const Object& eye = camera.object();

    // A particle reduced to what its six vertices need, plus the distance that only the sort uses.
    struct Quad {
        glm::vec3 centre;
        Color color;
        float size;
        float distance;
    };
    std::vector<Quad> blended, added;
    const glm::vec3 eyeAt = eye.position();
    world.walkActive([&](Object& o) {
        const ParticleEmitter* e = o.get<ParticleEmitter>();
        if (!e || !e->enabled()) return false;
        for (const ParticleEmitter::Particle& p : e->particles()) {
            const glm::vec3 at = e->worldPosition(p);
            (e->additive ? added : blended).push_back({at, e->colorOf(p), e->sizeOf(p), glm::length(at - eyeAt)});
        }
        return false;
    });
    // Leaves before any GL state is changed, so a frame without particles pays for the walk alone.
    if (blended.empty() && added.empty()) return;
    // Blending over depends on order, so the farthest goes first. The additive ones need no sort,
    // as a sum is the same in any order.
    std::stable_sort(blended.begin(), blended.end(), [](const Quad& a, const Quad& b) { return a.distance > b.distance; });

    glUseProgram(particleProgram_);
    glUniformMatrix4fv(at(particleProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The camera's own right and up, in world space, span every quad, so all of them lie parallel
    // to the screen.
    const glm::quat turn = eye.rotation();
    glUniform3fv(at(particleProgram_, "uRight"), 1, glm::value_ptr(turn * glm::vec3(1, 0, 0)));
    glUniform3fv(at(particleProgram_, "uUp"), 1, glm::value_ptr(turn * glm::vec3(0, 1, 0)));
    glEnable(GL_DEPTH_TEST);
    // If particles wrote depth, the clear corners of a near quad would cut holes in quads drawn
    // after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const std::vector<Quad>* batch : {&blended, &added}) {
        if (batch->empty()) continue;
        // Reuses one buffer for both batches; each particle adds 6 vertices of 10 floats.
        particleVertices_.clear();
        for (const Quad& q : *batch)
            for (const auto& c : corners)
                particleVertices_.insert(particleVertices_.end(), {q.centre.x, q.centre.y, q.centre.z, c[0], c[1], q.color.r,
                                                                   q.color.g, q.color.b, q.color.a, q.size});
        // Both modes scale the particle by its alpha. GL_ONE keeps the whole background under it,
        // so additive particles can only brighten.
        glBlendFunc(GL_SRC_ALPHA, batch == &added ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // A fresh store per batch lets the driver keep the former one for draws still pending.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                     particleVertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch->size() * 6));
    }
    glBindVertexArray(0);
    // Has to be undone here, or later meshes would write no depth and the next depth clear would
    // do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

// Relies on drawUi having bound the UI program, the quad's vertex array and texture unit 0. min is
// the bottom-left corner in pixels, uv is left, top, right, bottom, and a texture of 0 means plain
// colour.
void GlRenderer::drawRect(glm::vec2 min, glm::vec2 size, const float color[4], unsigned texture, glm::vec4 uv, bool round) {
    glUniform4f(ui_.rect, min.x, min.y, size.x, size.y);
    glUniform4fv(ui_.color, 1, color);
    glUniform4f(ui_.uv, uv.x, uv.y, uv.z, uv.w);
    glUniform1i(ui_.textured, texture ? 1 : 0);
    glUniform1i(ui_.round, round ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Returns the cached font for a size, opening it at first use, or null when there is none. The
// renderer owns it until destruction, so callers must not close it.
void* GlRenderer::font(int pixelSize) {
    if (fontMissing_ || pixelSize <= 0) return nullptr;
    // A reference into the cache, so the font opened on the next line is stored at the same time.
    TTF_Font*& font = reinterpret_cast<TTF_Font*&>(fonts_[pixelSize]);
    if (!font) font = TTF_OpenFont(kFontFile, pixelSize);
    if (!font) {
        std::fprintf(stderr, "game: cannot open the UI font %s (%s); texts are not drawn\n", kFontFile, TTF_GetError());
        // One failure stops texts at every size, including sizes already open, which keeps the
        // message from repeating each frame.
        fontMissing_ = true;
    }
    return font;
}

// Returns the texture for one line of text, made on first use and kept for as long as it is drawn
// every frame. Null means nothing to draw: an empty line, no font or a failed rendering.
const GlRenderer::TextTexture* GlRenderer::textTexture(const std::string& text, int pixelSize, const float color[4]) {
    if (text.empty()) return nullptr;
    char key[64];
    // Size and colour go ahead of the text, as in "24:1.000:0.500:0.000:Start". Alpha is left out,
    // so a text that fades keeps its texture.
    std::snprintf(key, sizeof key, "%d:%.3f:%.3f:%.3f:", pixelSize, color[0], color[1], color[2]);
    auto found = texts_.find(key + text);
    if (found != texts_.end()) {
        // Saves the entry from the sweep at the end of drawUi.
        found->second.used = true;
        return &found->second;
    }
    auto* ttf = static_cast<TTF_Font*>(font(pixelSize));
    if (!ttf) return nullptr;
    // White glyphs, tinted by the text's colour when drawn (alpha included).
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, which is what
    // GL_RGBA with GL_UNSIGNED_BYTE reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.used = true;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // There are no mipmaps, and GL's default minifying filter needs them: without this line the
    // texture would count as incomplete and not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // The pointer leads into texts_ and is good until the sweep removes the entry, so it should be
    // used at once and not kept across frames.
    return &texts_.emplace(key + text, t).first->second;
}

namespace {

void multiply(float colour[4], const Color& by) {
    colour[0] *= by.r;
    colour[1] *= by.g;
    colour[2] *= by.b;
    colour[3] *= by.a;
}

// True for a parent at any height but not for the object itself, so a scroll view met in the walk
// does not count as lying inside itself.
bool isAncestor(const Object* ancestor, const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// The slider's drawn parts: a dark track, a red fill up to the value and a light round handle.
constexpr float kSliderTrack[4] = {0.2f, 0.2f, 0.22f, 1.0f};
constexpr float kSliderFill[4] = {0.75f, 0.12f, 0.1f, 1.0f};
constexpr float kSliderHandle[4] = {0.92f, 0.92f, 0.92f, 1.0f};

}  // namespace

void GlRenderer::drawText(const Object& o, const Text& text, glm::ivec2 screen) {
    // A label without a rectangle of its own sits in its parent's.
    const RectArea* area = nullptr;
    // Starts at the object itself and climbs to the nearest rectangle. With none at all, the text
    // is centred on the whole screen.
    for (const Object* p = &o; p && !area; p = p->parent()) area = p->get<RectArea>();
    const Canvas* canvas = area ? area->canvas() : nullptr;
    const float scale = canvas ? canvas->pixelScale() : 1.0f;
    const float colour[4] = {text.color.r, text.color.g, text.color.b, text.color.a};
    // The canvas scale goes into the font size, so glyphs are rendered at the size they appear
    // instead of being stretched: 14 at a scale of 1.5 is rendered at 21 pixels.
    const int pixels = static_cast<int>(std::lround(text.fontSize * scale));
    auto* ttf = static_cast<TTF_Font*>(font(pixels));
    if (!ttf || text.text.empty()) return;
    auto measure = [&](std::string_view piece) {
        int w = 0, h = 0;
        TTF_SizeUTF8(ttf, std::string(piece).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const float width = area ? area->screenSize().x : static_cast<float>(screen.x);
    // Most labels fit on one line: only those that do not are broken into lines.
    std::vector<std::string> lines;
    // Text with a line break goes to wrapText even when it is narrow, since a break must start a
    // new line.
    if (text.text.find('\n') == std::string::npos && measure(text.text) <= width)
        lines.push_back(text.text);
    else
        lines = wrapText(text.text, width, measure);
    const glm::vec2 centre = area ? area->screenCenter() : glm::vec2(screen) * 0.5f;
    const float skip = static_cast<float>(TTF_FontLineSkip(ttf));
    const float height = static_cast<float>(TTF_FontHeight(ttf));
    // The block of lines is centred in the rectangle, each line centred across it.
    const float blockTop = centre.y + ((static_cast<float>(lines.size()) - 1.0f) * skip + height) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextTexture* t = textTexture(lines[i], pixels, colour);
        // An empty line has no texture, yet it keeps its place because the line's position comes
        // from i.
        if (!t) continue;
        const glm::vec2 size(t->width, t->height);
        const float top = blockTop - static_cast<float>(i) * skip;
        // Rounded down to whole pixels so that texels fall on screen pixels; in between, linear
        // filtering would blur the glyphs.
        drawRect(glm::floor(glm::vec2(centre.x - size.x * 0.5f, top - size.y)), size, colour, t->texture);
    }
}

// Draws one object's parts back to front, with the text last so that it lies on top. All but the
// text need an enabled rectangle on the object itself, while a text may use its parent's.
void GlRenderer::drawElement(const Object& o, glm::ivec2 screen) {
    const RectArea* rect = o.get<RectArea>();
    if (rect && rect->enabled()) {
        const glm::vec2 size = rect->screenSize();
        const glm::vec2 min = rect->screenCenter() - size * 0.5f;
        const Image* image = o.get<Image>();
        if (image && image->enabled()) {
            float colour[4] = {image->color.r, image->color.g, image->color.b, image->color.a};
            // The button's tint reaches only the image; a text on the same object keeps its own
            // colour.
            if (const Button* button = o.get<Button>(); button && button->enabled()) multiply(colour, button->stateTint());
            const GlTextures::Look look = textures_.of(image->sprite);
            for (int i = 0; i < 4; ++i) colour[i] *= look.color[i];
            // Filled from the left; a sprite is cut, not squeezed.
            const float fill = image->fillAmount;
            // Width and texture share shrink together: at a fill of 0.25 a 200 pixel image is 50
            // pixels wide and shows the left quarter of its sprite.
            drawRect(min, {size.x * fill, size.y}, colour, look.texture, {0.0f, 0.0f, fill, 1.0f});
        }
        const RawImage* raw = o.get<RawImage>();
        if (raw && raw->enabled()) {
            float colour[4] = {raw->color.r, raw->color.g, raw->color.b, raw->color.a};
            const GlTextures::Look look = textures_.of(raw->texture);
            for (int i = 0; i < 4; ++i) colour[i] *= look.color[i];
            drawRect(min, size, colour, look.texture);
        }
        // The touch-input kit's looks are round.
        const JoystickLook* stick = o.get<JoystickLook>();
        if (stick && stick->enabled()) {
            const float colour[4] = {stick->color.r, stick->color.g, stick->color.b, stick->color.a};
            drawRect(min, size, colour, 0, {0.0f, 0.0f, 1.0f, 1.0f}, true);
        }
        const TouchButtonLook* touch = o.get<TouchButtonLook>();
        // An enabled image on the same object takes the place of this round look.
        if (touch && touch->enabled() && !(image && image->enabled())) {
            const float colour[4] = {touch->color.r, touch->color.g, touch->color.b, touch->color.a};
            drawRect(min, size, colour, 0, {0.0f, 0.0f, 1.0f, 1.0f}, true);
        }
        const Slider* slider = o.get<Slider>();
        if (slider && slider->enabled()) {
            // For a 200 by 20 slider with a share of 0.25, the track is 200 by 10 and raised by 5,
            // the fill is 50 wide, and the handle is a circle 20 across from x = 40 to 60. At
            // either end half the handle reaches past the track.
            const glm::vec2 track(size.x, size.y * 0.5f);
            const glm::vec2 trackMin(min.x, min.y + (size.y - track.y) * 0.5f);
            const float share = slider->share();
            drawRect(trackMin, track, kSliderTrack, 0);
            drawRect(trackMin, {track.x * share, track.y}, kSliderFill, 0);
            drawRect({min.x + size.x * share - size.y * 0.5f, min.y}, {size.y, size.y}, kSliderHandle, 0,
                     {0.0f, 0.0f, 1.0f, 1.0f}, true);
        }
    }
    const Text* text = o.get<Text>();
    if (text && text->enabled()) drawText(o, *text, screen);
}

// Sets up the state drawRect counts on, draws the elements in hit order under their clips, then
// drops unused text textures. draw() calls it even without a camera, so the cleanup runs every
// frame.
void GlRenderer::drawUi(const World& world, glm::ivec2 screen) {
    glUseProgram(uiProgram_);
    glEnable(GL_BLEND);
    // Set anew each frame because drawParticles may have left its additive mode behind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(at(uiProgram_, "uScreen"), static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform1i(at(uiProgram_, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    glEnable(GL_SCISSOR_TEST);
    // First half of a mark and sweep: textTexture marks what it hands out, and what is still
    // unmarked after the walk is deleted.
    for (auto& [key, t] : texts_) t.used = false;
    // The scroll views around the element being drawn, innermost last, each with the clip it sets:
    // its own rectangle within the clip around it.
    const ClipRect wholeScreen{glm::vec2(0.0f), glm::vec2(screen)};
    std::vector<std::pair<const Object*, ClipRect>> clips;
    // A width of -1 matches no real box, so the first element drawn sets the scissor.
    glm::ivec4 scissor(-1);
    // The order the event system hits in: canvases by sort order, then later siblings over
    // earlier, children over their parent.
    Canvas::walkInOrder(world, [&](Object& o) {
        while (!clips.empty() && !isAncestor(clips.back().first, o)) clips.pop_back();
        // Taken before the view below adds its own clip, so a scroll view's own image is cut only
        // by the clip around it, and its children by both.
        const ClipRect clip = clips.empty() ? wholeScreen : clips.back().second;
        const ScrollView* view = o.get<ScrollView>();
        const RectArea* rect = o.get<RectArea>();
        if (view && view->enabled() && rect)
            clips.emplace_back(&o, clip.intersect(ClipRect::centred(rect->screenCenter(), rect->screenSize())));
        // Comes after the push: a scroll view that is itself clipped away still has to pass its
        // clip on to its children.
        if (clip.empty()) return;
        const glm::ivec4 box = clip.pixels();
        // Neighbouring elements mostly share a clip, so GL is told only when the box changes.
        if (box != scissor) {
            glScissor(box.x, box.y, box.z, box.w);
            scissor = box;
        }
        drawElement(o, screen);
    });
    glDisable(GL_SCISSOR_TEST);
    // Texts not drawn this frame give their textures back.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            ++it;
        } else {
            glDeleteTextures(1, &it->second.texture);
            // erase returns the next entry, so the loop must not advance in this branch.
            it = texts_.erase(it);
        }
    }
    // Comes after the frame's last textures_.of call; both drawScene and drawElement make them.
    textures_.endFrame();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Returns four bytes per pixel, top row first, from the framebuffer bound for reading as it
// stands, so call it after draw() and before the buffers are swapped.
std::vector<unsigned char> GlRenderer::readPixels(glm::ivec2 screen) const {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(screen.x) * screen.y * 4);
    // Rows of four-byte pixels are already multiples of 4, so GL adds no padding and the vector's
    // size fits exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, screen.x, screen.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run from the bottom; image files' from the top.
    const std::size_t row = static_cast<std::size_t>(screen.x) * 4;
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 change places, then 1 and
    // 3, and the middle row stays.
    for (int y = 0; y < screen.y / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, pixels.begin() + (screen.y - 1 - y) * row);
    return pixels;
}

}  // namespace engine
