#pragma once
// A video player on an object: plays its clip from the start, once or looping, and raises the
// loop-point event each time the clip reaches its end. Playback runs in scaled time for the clip's
// real length. Its pictures go into a texture that a raw image shows, one new picture per frame of
// the clip's own frame rate; they are decoded only where something shows them (a window) or when
// asked for (showCurrentPicture), so headless runs keep the time and decode nothing. Its soundtrack
// plays through an audio source.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class AudioSource;
class RawImage;
class Texture;
class VideoClip;
class VideoDecoder;

class VideoPlayer : public Component {
public:
    std::shared_ptr<const VideoClip> clip;
    bool loop = false;
    // Plays the clip each time the player becomes enabled and active, its creation included.
    bool playOnAwake = false;
    // The raw image that shows the pictures: its texture becomes the player's picture texture at the
    // first picture. None: the pictures are not shown (nor decoded).
    Ref<RawImage> targetImage;
    // The audio source that plays the clip's soundtrack from each start of the clip (its clip is set to
    // the soundtrack, not looping); stopped with the player. None, or a clip without one: no sound.
    Ref<AudioSource> audioOutput;

    VideoPlayer();
    ~VideoPlayer() override;
    // A copy takes the settings; it is not playing, has no loop-point handlers and no pictures yet.
    VideoPlayer(const VideoPlayer& other);

    // Plays the clip from its start (again, if it was playing). A player that is disabled or on an
    // inactive object, or whose clip is missing or empty, plays nothing and writes a warning line.
    void play();
    void stop();
    bool playing() const { return playing_; }
    // Seconds into the clip, in scaled time; 0 when not playing.
    double position() const;

    // While playing, writes the clip's picture for the current position into pictures() and hands
    // that texture to targetImage; true when a new picture was written. Decodes what it needs (the
    // file is opened at the first call). Each frame calls it when the world shows pictures.
    bool showCurrentPicture();
    // The texture the pictures go into; null before the first one.
    const std::shared_ptr<Texture>& pictures() const { return pictures_; }

    // Handlers of the loop-point event, run in the order added, each on its own: one that fails
    // writes an error line and the rest still run. Returns an id for removal.
    using LoopPointHandler = std::function<void(VideoPlayer&)>;
    int addLoopPointHandler(LoopPointHandler handler);
    // Removes the handler with that id; an id that is gone already changes nothing.
    void removeLoopPointHandler(int id);
    std::size_t loopPointHandlerCount() const { return handlers_.size(); }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    Routine playToEnd(std::shared_ptr<const VideoClip> playing, unsigned serial);
    void raiseLoopPoint();
    void startSound();
    void refreshPicture();

    std::shared_ptr<Texture> pictures_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<const VideoClip> decoded_;  // the clip decoder_ reads
    bool soundStarted_ = false;                 // audioOutput plays the soundtrack from this player

    bool playing_ = false;
    double startedAt_ = 0.0;  // scaled time the clip last started from its beginning
    RoutineId routine_ = 0;
    unsigned serial_ = 0;  // counts plays and stops: a routine of an earlier play knows it is over
    std::vector<std::pair<int, LoopPointHandler>> handlers_;
    int nextHandlerId_ = 1;
};

}  // namespace engine
