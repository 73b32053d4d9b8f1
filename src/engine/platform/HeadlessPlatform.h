#pragma once
// The platform without a window: input comes from the scenario's words (which call the touch input
// directly), time from the runner's fixed frame time, and nothing is drawn or heard.

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 screen = {1280, 720}, float dpi = 0.0f) : screen_(screen), dpi_(dpi) {}
    bool windowed() const override { return false; }
    void pollEvents(World&) override {}
    bool closeRequested() const override { return false; }
    double now() const override;
    glm::ivec2 screenSize() const override { return screen_; }
    float density() const override { return dpi_; }
    AudioDevice& audio() override { return audio_; }
    void present(const World&) override {}
    bool saveScreenshot(const World&, const std::filesystem::path&, std::string&) override { return true; }

private:
    glm::ivec2 screen_;
    float dpi_;
    AudioDevice audio_;
};

}  // namespace engine
