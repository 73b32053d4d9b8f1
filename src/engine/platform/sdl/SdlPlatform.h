#pragma once
// The windowed platform on SDL2: a resizable window with an OpenGL ES 3.0 context (or OpenGL 3.3 core
// where there is no ES, drawing only what ES 3.0 has), its events and a steady clock. The mouse and
// touches are pointers of the UI event system, and the keys drive the virtual axes and buttons
// (SdlInput says which). The sound goes to the system's audio device (SdlAudioDevice).

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlInput.h"

struct SDL_Window;

namespace engine {

class GlRenderer;
class SdlAudioDevice;

class SdlPlatform : public Platform {
public:
    // Opens the window at `size`, or with no size (0 x 0) at the largest 16:9 size that fits the
    // screen; throws std::runtime_error naming what failed (no display that shows it, no GL context).
    explicit SdlPlatform(const std::string& title, glm::ivec2 size = glm::ivec2(0));
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool windowed() const override { return true; }
    void pollEvents(World& world) override;
    bool closeRequested() const override { return closeRequested_; }
    double now() const override;
    glm::ivec2 screenSize() const override;
    float density() const override;
    AudioDevice& audio() override;
    void present(const World& world) override;
    bool saveScreenshot(const World& world, const std::filesystem::path& file, std::string& error) override;
    // Whether a shown frame waits for the display's refresh (on at the start); false when the driver
    // refuses the change.
    bool setVsync(bool on);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    bool closeRequested_ = false;
    SdlInput input_;
};

}  // namespace engine
