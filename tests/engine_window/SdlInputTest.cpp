// The window's events in the touch-input kit's terms: fingers as pointers of their own (several at
// once), the mouse in the drawable's pixels, touch-made mouse events left out, and keys let go when
// the window loses the keyboard.

#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "engine/platform/TouchInput.h"
#include "engine/platform/sdl/SdlInput.h"

using engine::PointerInput;

namespace {

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not in points
// as it does for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Motion and button events lie in different members of SDL's event union, so the type decides
// which one is filled. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a
// touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

// Positions are compared exactly, which holds because the expected values come from fractions such
// as 0.25 and 0.75 that floats represent without rounding.
struct Seen {
    PointerInput::Kind kind;
    int pointer;
    glm::vec2 position;
    bool operator==(const Seen& o) const { return kind == o.kind && pointer == o.pointer && position == o.position; }
};

// Gives the pointer inputs of the events handled before the call, in their order; beginFrame must
// come before they are read.
std::vector<Seen> frame(engine::TouchInput& input) {
    input.beginFrame();
    std::vector<Seen> seen;
    for (const PointerInput& p : input.pointerInputs()) seen.push_back({p.kind, p.pointer, p.position});
    return seen;
}

// gtest finds this by argument-dependent lookup when a comparison fails, so it has to stay in the
// namespace of Seen.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << int(s.kind) << " #" << s.pointer << " (" << s.position.x << ", " << s.position.y << ")";
}

const glm::ivec2 kWindow{640, 360};     // points
// Twice the window on both sides, so a mouse position left in points would fail the test.
const glm::ivec2 kDrawable{1280, 720};  // pixels

TEST(SdlInputTest, EachFingerIsAPointerOfItsOwnAndAFreedNumberIsUsedAgain) {
    engine::SdlInput events;
    engine::TouchInput input;
    using K = PointerInput::Kind;
    for (const SDL_Event& e : {finger(SDL_FINGERDOWN, 100, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 200, 0.5f, 0.5f),
                               finger(SDL_FINGERMOTION, 100, 0.5f, 0.25f), finger(SDL_FINGERUP, 100, 0.5f, 0.25f),
                               finger(SDL_FINGERMOTION, 300, 0.1f, 0.1f),  // never went down: nothing
                               finger(SDL_FINGERDOWN, 300, 0.75f, 1.0f), finger(SDL_FINGERUP, 200, 0.5f, 0.5f)})
        events.handle(e, kWindow, kDrawable, input);
    // Positions count up from the bottom: finger 100 at (0.25, 0.25) is 0.25 * 1280 = 320 across
    // and (1 - 0.25) * 720 = 540 up. Its release frees number 0, which finger 300 then takes while
    // finger 200 still holds 1. The early move of finger 300 leaves no entry.
    EXPECT_EQ(frame(input), (std::vector<Seen>{{K::Down, 0, {320, 540}},
                                               {K::Down, 1, {640, 360}},
                                               {K::Move, 0, {640, 540}},
                                               {K::Up, 0, {640, 540}},
                                               {K::Down, 0, {960, 0}},
                                               {K::Up, 1, {640, 360}}}));
}

TEST(SdlInputTest, TheMouseCountsInDrawablePixelsAndItsTouchMadeTwinIsLeftOut) {
    engine::SdlInput events;
    engine::TouchInput input;
    using K = PointerInput::Kind;
    for (const SDL_Event& e : {mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID), mouse(SDL_MOUSEMOTION, 30, 20),
                               mouse(SDL_MOUSEBUTTONDOWN, 100, 50), mouse(SDL_MOUSEMOTION, 120, 50, SDL_TOUCH_MOUSEID),
                               mouse(SDL_MOUSEMOTION, 110, 60), mouse(SDL_MOUSEBUTTONUP, 110, 60, SDL_TOUCH_MOUSEID),
                               mouse(SDL_MOUSEBUTTONUP, 110, 60)})
        events.handle(e, kWindow, kDrawable, input);
    // The press at (100, 50) points becomes (200, 100) pixels from the top, so 720 - 100 = 620
    // from the bottom. The move to (30, 20) comes before any real press and gives nothing, and the
    // touch-made release does not end the real press, whose Up comes from the last event.
    EXPECT_EQ(frame(input), (std::vector<Seen>{{K::Down, engine::TouchInput::kMouse, {200, 620}},
                                               {K::Move, engine::TouchInput::kMouse, {220, 600}},
                                               {K::Up, engine::TouchInput::kMouse, {220, 600}}}));
}

TEST(SdlInputTest, KeysDriveTheAxesAndButtonsAndAreLetGoWhenTheWindowLosesTheKeyboard) {
    engine::SdlInput events;
    engine::TouchInput input;
    for (SDL_Keycode k : {SDLK_w, SDLK_a, SDLK_LSHIFT, SDLK_SPACE}) events.handle(key(SDL_KEYDOWN, k), kWindow, kDrawable, input);
    // The axes are worked out from the held keys once the events are in, and before beginFrame,
    // after which the test reads them.
    events.updateAxes(input);
    input.beginFrame();
    EXPECT_EQ(input.axis("Vertical"), 1.0f);
    EXPECT_EQ(input.axis("Horizontal"), -1.0f);
    EXPECT_TRUE(input.held("Sprint"));
    EXPECT_TRUE(input.wentDown("Jump"));

    // No SDL_KEYUP is sent for the four keys, so the zero axes and released buttons below can come
    // only from the loss of focus.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events.handle(lost, kWindow, kDrawable, input);
    events.updateAxes(input);
    input.beginFrame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.held("Sprint"));
    EXPECT_FALSE(input.held("Jump"));
}

}  // namespace
