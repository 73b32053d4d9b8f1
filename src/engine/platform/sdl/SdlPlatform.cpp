// The SDL2 window: its GL context, the events mapped onto the touch input, and the screenshot.

#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {

std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// SDL's video drivers that draw where nobody sees it. SDL falls back to one of them when the display
// named in the environment cannot be reached, and a person would then wait on a window never shown.
bool showsNothing(const char* driver) {
    const std::string name = driver ? driver : "";
    return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

// Where the window should go: its position and size, `asked` if it has a size, else the largest
// 16:9 rectangle inside the first display's usable area (without the panels and docks of the
// desktop), centred in it.
SDL_Rect placeWindow(glm::ivec2 asked) {
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        if (SDL_GetDisplayBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1280, 720};
    glm::ivec2 size = asked;
    if (size.x <= 0 || size.y <= 0) {
        size.x = std::min(usable.w, usable.h * 16 / 9);
        size.y = size.x * 9 / 16;
    }
    return SDL_Rect{usable.x + std::max(0, (usable.w - size.x) / 2), usable.y + std::max(0, (usable.h - size.y) / 2),
                    size.x, size.y};
}

// Tries an OpenGL ES 3.0 context first, then OpenGL 3.3 core; true for ES.
SDL_GLContext makeContext(SDL_Window* window, bool& es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    if (SDL_GLContext c = SDL_GL_CreateContext(window)) {
        es = true;
        return c;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    es = false;
    return SDL_GL_CreateContext(window);
}

}  // namespace

SdlPlatform::SdlPlatform(const std::string& title, glm::ivec2 size) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(sdlError("cannot start SDL video"));
    if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing(driver)) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const std::string named = x11 && *x11 ? "DISPLAY=\"" + std::string(x11) + "\""
                                  : wayland   ? "WAYLAND_DISPLAY=\"" + std::string(wayland) + "\""
                                              : std::string("the environment");
        const std::string message = "no display can show the window: " + named +
                                    " reaches no display server, and SDL's video driver left (\"" +
                                    (driver ? driver : "none") + "\") shows nothing";
        SDL_Quit();
        throw std::runtime_error(message);
    }
    const SDL_Rect place = placeWindow(size);
    // The same attributes must be set before the window is made for the context to match it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::string message = sdlError("cannot open the window");
        SDL_Quit();
        throw std::runtime_error(message);
    }
    bool es = false;
    context_ = makeContext(window_, es);
    if (!context_) {
        std::string message = sdlError("cannot make an OpenGL ES 3.0 or OpenGL 3.3 context");
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error(message);
    }
    SDL_GL_SetSwapInterval(1);
    try {
        renderer_ = std::make_unique<GlRenderer>(es);
    } catch (...) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw;
    }
    audio_ = std::make_unique<SdlAudioDevice>();
}

SdlPlatform::~SdlPlatform() {
    audio_.reset();     // the device's thread stops before SDL does
    renderer_.reset();  // its GL objects go while the context lives
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

AudioDevice& SdlPlatform::audio() { return *audio_; }

double SdlPlatform::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

glm::ivec2 SdlPlatform::screenSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

float SdlPlatform::density() const {
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0.0f;
    return ddpi;
}

void SdlPlatform::pollEvents(World& world) {
    TouchInput& input = world.service<TouchInput>();
    AppServices& app = world.service<AppServices>();
    app.setWindowed(true);
    const glm::ivec2 screen = screenSize();
    glm::ivec2 window(0);
    SDL_GetWindowSize(window_, &window.x, &window.y);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested_ = true;
        input_.handle(e, window, screen, input);
    }
    input_.updateAxes(input);
    app.screenWidth = screen.x;
    app.screenHeight = screen.y;
    SDL_SetRelativeMouseMode(input.cursorLocked() ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlPlatform::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void SdlPlatform::present(const World& world) {
    renderer_->draw(world, screenSize());
    SDL_GL_SwapWindow(window_);
}

bool SdlPlatform::saveScreenshot(const World& world, const std::filesystem::path& file, std::string& error) {
    // The back buffer after a swap holds nothing defined, so the frame is drawn again (the renderer
    // only reads the world) and read back before it is shown.
    const glm::ivec2 size = screenSize();
    renderer_->draw(world, size);
    std::vector<unsigned char> rgba = renderer_->readPixels(size);
    SDL_GL_SwapWindow(window_);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size.x, size.y, 32, size.x * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = sdlError("cannot hold the frame");
        return false;
    }
    const int status = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (status != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
