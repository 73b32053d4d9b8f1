#pragma once
// The touch-input kit's virtual buttons and axes, as the on-screen controls set them.

#include <map>
#include <string>

namespace engine {

class World;

class TouchInput {
public:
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

    // Called by the world as each frame begins: what happened before it counts for this frame.
    void beginFrame();
    void clear();

private:
    struct State {
        bool held = false;
        bool downPending = false, upPending = false;  // since the last frame began
        bool down = false, up = false;                // this frame
    };
    std::map<std::string, State> buttons_;
    std::map<std::string, float> axes_;
    std::map<std::string, State> axisEdges_;
};

}  // namespace engine
