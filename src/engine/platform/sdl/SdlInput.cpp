// SDL's mouse, touch and key events as pointers, virtual buttons and axes.

#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/platform/TouchInput.h"

namespace engine {

namespace {

// Turns SDL events one at a time into calls on the touch input, keeping enough state between them
// to pair a press with its release. handle() passes mouse and finger events on at once as pointer
// calls in drawable pixels, while key events press or release buttons and also update the set of
// held keys. updateAxes() reads that set, so it has to run after the frame's events; run before
// them, the axes would lag a frame behind.
bool isShift(int key) { return key == SDLK_LSHIFT || key == SDLK_RSHIFT; }

}  // namespace

// Gives a new finger the lowest number no other finger holds: with 0 and 2 taken, the loop stops
// at 1.
int SdlInput::fingerDown(std::int64_t touch, std::int64_t finger) {
    auto known = fingers_.find({touch, finger});
    if (known != fingers_.end()) return known->second;  // its lift was lost: the same pointer again
    std::set<int> used;
    for (const auto& [key, pointer] : fingers_) used.insert(pointer);
    int pointer = 0;
    while (used.count(pointer)) ++pointer;
    fingers_[{touch, finger}] = pointer;
    return pointer;
}

// The axes need no call here: with the set cleared, the next updateAxes() finds nothing held and
// writes 0 once to an axis the keys were driving.
void SdlInput::releaseKeys(TouchInput& input) {
    for (int key : keysHeld_) {
        if (isShift(key)) input.release("Sprint");
        if (key == SDLK_SPACE) input.release("Jump");
    }
    keysHeld_.clear();
}

void SdlInput::handle(const SDL_Event& e, glm::ivec2 window, glm::ivec2 drawable, TouchInput& input) {
    // Mouse positions come in window points from the top; the world counts drawable pixels from the
    // bottom. Touches come as shares of the window.
    auto fromPoints = [&](int x, int y) {
        // In an 800 x 600 window of 1600 x 1200 pixels, the point (100, 50) becomes (200, 1100). A
        // window size of zero gives a scale of 1 instead of a division by zero.
        const float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
        const float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
        return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(drawable.y) - static_cast<float>(y) * sy);
    };
    auto fromShares = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y));
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            input.pointerDown(TouchInput::kMouse, fromPoints(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            input.pointerUp(TouchInput::kMouse, fromPoints(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
            input.pointerMove(TouchInput::kMouse, fromPoints(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        input.pointerDown(fingerDown(e.tfinger.touchId, e.tfinger.fingerId), fromShares(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION: {
        auto known = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (known != fingers_.end()) input.pointerMove(known->second, fromShares(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        auto known = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (known == fingers_.end()) break;
        input.pointerUp(known->second, fromShares(e.tfinger.x, e.tfinger.y));
        // Erased last, since the call above still reads the entry; the number is then free for the
        // next finger.
        fingers_.erase(known);
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        keysHeld_.insert(e.key.keysym.sym);
        if (isShift(e.key.keysym.sym)) input.press("Sprint");
        if (e.key.keysym.sym == SDLK_SPACE) input.press("Jump");
        break;
    case SDL_KEYUP:
        // The key leaves the set first, so the test below sees just the other Shift: letting go of
        // one while the other is down keeps "Sprint" held.
        keysHeld_.erase(e.key.keysym.sym);
        if (isShift(e.key.keysym.sym) && !keysHeld_.count(SDLK_LSHIFT) && !keysHeld_.count(SDLK_RSHIFT))
            input.release("Sprint");
        if (e.key.keysym.sym == SDLK_SPACE) input.release("Jump");
        break;
    case SDL_WINDOWEVENT:
        // The key releases that happen elsewhere never reach the window.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseKeys(input);
        break;
    default:
        break;
    }
}

void SdlInput::updateAxes(TouchInput& input) {
    auto held = [&](int a, int b) { return keysHeld_.count(a) || keysHeld_.count(b); };
    const bool left = held(SDLK_a, SDLK_LEFT), right = held(SDLK_d, SDLK_RIGHT);
    const bool up = held(SDLK_w, SDLK_UP), down = held(SDLK_s, SDLK_DOWN);
    const float h = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    const float v = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    // Last frame's flag lets one final 0 through after the keys are let go; from then on the axis
    // is left alone. Opposite keys held together give 0 but still own the axis.
    if (left || right || keyAxisH_) input.setAxis("Horizontal", h);
    if (up || down || keyAxisV_) input.setAxis("Vertical", v);
    keyAxisH_ = left || right;
    keyAxisV_ = up || down;
}

}  // namespace engine
