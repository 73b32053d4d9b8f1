#pragma once
// What the app runs on: the source of input events and frame time, the window with its pixels, the
// screen's density and the audio device. The headless form scripts the input and draws nothing; the
// windowed form (platform/sdl) reads a real window. The world never knows which one runs: the loop
// that steps the world asks the platform for input before a frame and hands it the world after.

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class World;

// The device that plays the mixed sound. A placeholder for now: neither form plays anything yet.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const { return 48000; }
};

class Platform {
public:
    virtual ~Platform() = default;

    // True when the platform shows a window (and so has pixels to draw and save).
    virtual bool windowed() const = 0;
    // Step 0 of the frame: the events that came since the last call, handed to the world's touch input
    // (keys as virtual axes and buttons, the mouse and touches as pointer changes); the world's screen
    // size follows the window's.
    virtual void pollEvents(World& world) = 0;
    // True once the person closed the window.
    virtual bool closeRequested() const = 0;
    // Seconds on a steady clock, for measuring real frame times.
    virtual double now() const = 0;
    // The drawable size in pixels and the screen's density in dots per inch (0: not known).
    virtual glm::ivec2 screenSize() const = 0;
    virtual float density() const = 0;
    virtual AudioDevice& audio() = 0;
    // Step 8: draws the world as it stands after the frame and shows it. Reads the world only.
    virtual void present(const World& world) = 0;
    // Writes the world's current frame to a PNG file; false with `error` set when it cannot. Without a
    // window there are no pixels: it writes nothing and returns true.
    virtual bool saveScreenshot(const World& world, const std::filesystem::path& file, std::string& error) = 0;
};

}  // namespace engine
