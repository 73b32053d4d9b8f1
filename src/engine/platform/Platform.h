#pragma once
// What the app runs on: the source of input events and frame time, the window with its pixels, the
// screen's density and the audio device. The headless form scripts the input and draws nothing; the
// windowed form (platform/sdl) reads a real window. The world never knows which one runs: the loop
// that steps the world asks the platform for input before a frame and hands it the world after.

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class AudioMixer;
class World;

// The device that plays the mixed sound, pulling it from its mixer on a thread of its own. This base
// is the null device of the headless form: no mixer, nothing heard, so a world on it only records
// its plays. The windowed form opens the system's device (platform/sdl/SdlAudioDevice).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The mixer whose sound the device plays (a world attaches its AudioPlayback to it); null when
    // nothing is heard.
    virtual AudioMixer* mixer() { return nullptr; }
    // The device's frames per second and channels; 0 when there is no device.
    virtual int sampleRate() const { return 0; }
    virtual int channels() const { return 0; }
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
