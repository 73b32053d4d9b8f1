#pragma once
// The windowed platform on SDL2: a resizable window with an OpenGL ES 3.0 context (or OpenGL 3.3 core
// where there is no ES, drawing only what ES 3.0 has), its events and a steady clock. The mouse is a
// pointer of the UI event system; W A S D or the arrows move the "Horizontal" and "Vertical" axes,
// Shift holds "Sprint" and Space "Jump". The sound goes to the system's audio device (SdlAudioDevice).

#include <memory>
#include <set>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Window;

namespace engine {

class GlRenderer;
class SdlAudioDevice;

class SdlPlatform : public Platform {
public:
    // Opens the window; throws std::runtime_error naming what failed (no display, no GL context).
    SdlPlatform(const std::string& title, glm::ivec2 size);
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

private:
    void updateAxes(World& world);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    bool keyAxisH_ = false, keyAxisV_ = false;  // the keys set the axis in the last frame
    std::set<int> keysHeld_;  // SDL key codes
};

}  // namespace engine
