#pragma once
// The window's input events turned into the touch-input kit's terms: the left mouse button and each
// finger on a touch screen are pointers of the UI event system (several fingers at once, each with a
// pointer number of its own from 0 up, the lowest free one); W A S D or the arrows move the
// "Horizontal" and "Vertical" axes, Shift holds "Sprint" and Space "Jump". The mouse events that SDL
// makes up from touches are left out, so a finger is one pointer, not two. When the window loses the
// keyboard, the keys held count as released.

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

class TouchInput;

class SdlInput {
public:
    // One event. `window` is the window's size in points (mouse positions count in those, from the
    // top-left corner), `drawable` its size in pixels (the world's screen, from the bottom-left).
    void handle(const SDL_Event& event, glm::ivec2 window, glm::ivec2 drawable, TouchInput& input);
    // After the frame's events: the axes from the keys held. Only while a key is held do the keys
    // own an axis, so that on-screen sticks keep theirs otherwise.
    void updateAxes(TouchInput& input);

private:
    int fingerDown(std::int64_t touch, std::int64_t finger);
    void releaseKeys(TouchInput& input);

    bool mouseDown_ = false;
    bool keyAxisH_ = false, keyAxisV_ = false;  // the keys set the axis in the last frame
    std::set<int> keysHeld_;                    // SDL key codes
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (touch device, finger): pointer
};

}  // namespace engine
