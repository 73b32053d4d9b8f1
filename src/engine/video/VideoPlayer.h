#pragma once
// A video player on an object: plays its clip from the start, once or looping, and raises the
// loop-point event each time the clip reaches its end. Playback runs in scaled time for the clip's
// real length; the window draws the frames, headless runs only keep the time.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class VideoClip;

class VideoPlayer : public Component {
public:
    std::shared_ptr<const VideoClip> clip;
    bool loop = false;
    // Plays the clip each time the player becomes enabled and active, its creation included.
    bool playOnAwake = false;

    VideoPlayer() = default;
    // A copy takes the settings; it is not playing and has no loop-point handlers.
    VideoPlayer(const VideoPlayer& other);

    // Plays the clip from its start (again, if it was playing). A player that is disabled or on an
    // inactive object, or whose clip is missing or empty, plays nothing and writes a warning line.
    void play();
    void stop();
    bool playing() const { return playing_; }
    // Seconds into the clip, in scaled time; 0 when not playing.
    double position() const;

    // Handlers of the loop-point event, run in the order added, each on its own: one that fails
    // writes an error line and the rest still run. Returns an id for removal.
    using LoopPointHandler = std::function<void(VideoPlayer&)>;
    int addLoopPointHandler(LoopPointHandler handler);
    // Removes the handler with that id; an id that is gone already changes nothing.
    void removeLoopPointHandler(int id);
    std::size_t loopPointHandlerCount() const { return handlers_.size(); }

    void onEnable() override;
    void onDisable() override;

private:
    Routine playToEnd(std::shared_ptr<const VideoClip> playing, unsigned serial);
    void raiseLoopPoint();

    bool playing_ = false;
    double startedAt_ = 0.0;  // scaled time the clip last started from its beginning
    RoutineId routine_ = 0;
    unsigned serial_ = 0;  // counts plays and stops: a routine of an earlier play knows it is over
    std::vector<std::pair<int, LoopPointHandler>> handlers_;
    int nextHandlerId_ = 1;
};

}  // namespace engine
