#pragma once
// The touch-input kit's virtual buttons and axes, as the on-screen controls set them, and the raw
// pointer input (touches and the mouse) that the UI event system turns into events on elements.

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One change of a pointer: a finger or the mouse going down, moving or going up, at a point in
// screen pixels (origin at the bottom-left corner, y up).
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointer = 0;  // a touch's finger id, or TouchInput::kMouse
    glm::vec2 position{0.0f};
};

class World;

class TouchInput {
public:
    static constexpr int kMouse = -1;
    TouchInput() = default;
    // The world's touch input: its frame begins with the world's input step.
    explicit TouchInput(World& world);

    void press(const std::string& button);
    void release(const std::string& button);
    void setAxis(const std::string& axis, float value);  // clamped to -1..1

    bool held(const std::string& name) const;
    // True in the frame the button was pressed, or the frame an axis of that name left 0.
    bool wentDown(const std::string& name) const;
    bool wentUp(const std::string& name) const;
    float axis(const std::string& name) const;

    // The look input: how far a finger or the mouse dragging on the look area turns the view in this
    // frame, in degrees (x: to the right, y: upwards). The look area adds to it as the frame's pointer
    // changes are delivered; each frame begins at 0.
    void addLook(glm::vec2 degrees) { look_ += degrees; }
    glm::vec2 look() const { return look_; }

    // Pointer changes in the order they happened; they count from the next frame on.
    void pointerDown(int pointer, glm::vec2 position);
    void pointerMove(int pointer, glm::vec2 position);
    void pointerUp(int pointer, glm::vec2 position);
    // The pointer changes of this frame, in order.
    const std::vector<PointerInput>& pointerInputs() const { return pointers_; }
    // True when this frame's pointer changes were taken while the app was paused: they are for the
    // views that cover a paused app (a full-screen ad), as the game's own steps do not run.
    bool pointersWhilePaused() const { return pointersWhilePaused_; }

    // Called by the world as each frame begins: what happened before it counts for this frame.
    void beginFrame();
    // The same for a paused frame: only the pointer changes move on; buttons and axes keep their
    // edges for the game's next frame.
    void beginPausedFrame();
    // Forgets the buttons and axes; the cursor keeps its state.
    void clear();

    // The pointer's cursor, on a device that has one: shown or hidden, and free or locked (held at
    // the window's centre, so a drag turns the view instead of leaving the window). The window reads
    // these each frame; a touch screen has no cursor to show.
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

private:
    struct State {
        bool held = false;
        bool downPending = false, upPending = false;  // since the last frame began
        bool down = false, up = false;                // this frame
    };
    std::map<std::string, State> buttons_;
    std::map<std::string, float> axes_;
    std::map<std::string, State> axisEdges_;
    bool cursorVisible_ = true;
    bool cursorLocked_ = false;
    std::vector<PointerInput> pointersPending_;
    std::vector<PointerInput> pointers_;
    bool pointersWhilePaused_ = false;
    glm::vec2 look_{0.0f};
};

}  // namespace engine
