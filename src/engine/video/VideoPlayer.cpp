// The video player: a routine waits the clip's length in scaled time, raises the loop point and
// either starts the clip again or stops; the pictures for the position are decoded on demand, and
// the soundtrack starts with the clip.

#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

ENGINE_COMPONENT(engine::VideoPlayer, "VideoPlayer") {
    d.field("clip", &engine::VideoPlayer::clip);
    d.field("loop", &engine::VideoPlayer::loop);
    d.field("playOnAwake", &engine::VideoPlayer::playOnAwake);
    d.field("targetImage", &engine::VideoPlayer::targetImage);
    d.field("audioOutput", &engine::VideoPlayer::audioOutput);
    d.method("play", &engine::VideoPlayer::play);
    d.method("stop", &engine::VideoPlayer::stop);
}

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      targetImage(other.targetImage),
      audioOutput(other.audioOutput) {}

void VideoPlayer::play() {
    if (!activeAndEnabled()) {
        log::warning("VideoPlayer on " + object().path() + ": play refused, the player is " +
                     (enabled() ? "on an inactive object" : "disabled"));
        return;
    }
    stop();
    // A clip of no length would reach its end every frame: an empty stand-in plays nothing.
    if (!clip || clip->length <= 0.0) {
        log::warning("VideoPlayer on " + object().path() + ": nothing to play" +
                     (clip ? " (\"" + clip->path + "\" is empty)" : std::string(" (no clip)")));
        return;
    }
    playing_ = true;
    startedAt_ = world().time().sinceStart;
    startSound();
    routine_ = startRoutine(playToEnd(clip, serial_), "playToEnd");
    refreshPicture();
}

void VideoPlayer::stop() {
    ++serial_;
    if (routine_ != 0) stopRoutine(routine_);
    routine_ = 0;
    playing_ = false;
    if (soundStarted_) {
        soundStarted_ = false;
        if (AudioSource* out = audioOutput.get()) out->stop();
    }
}

void VideoPlayer::startSound() {
    AudioSource* out = audioOutput.get();
    if (!out || !clip->audio) return;
    out->clip = clip->audio;
    out->loop = false;
    out->play();
    soundStarted_ = true;
}

bool VideoPlayer::showCurrentPicture() {
    if (!playing_ || !clip || clip->file.empty()) return false;
    if (decoded_ != clip) {
        decoder_ = std::make_unique<VideoDecoder>(clip->path, clip->file);
        decoded_ = clip;
    }
    if (!pictures_) pictures_ = std::make_shared<Texture>();
    pictures_->path = clip->path;
    const bool changed = decoder_->showAt(position(), *pictures_);
    if (changed) {
        if (RawImage* image = targetImage.get()) {
            if (image->texture != pictures_) image->texture = pictures_;
        }
    }
    return changed;
}

double VideoPlayer::position() const { return playing_ ? world().time().sinceStart - startedAt_ : 0.0; }

Routine VideoPlayer::playToEnd(std::shared_ptr<const VideoClip> playing, unsigned serial) {
    for (;;) {
        co_await waitSeconds(playing->length);
        raiseLoopPoint();
        // A handler may have stopped the player, hidden its object or started it again.
        if (serial != serial_ || !activeAndEnabled()) co_return;
        if (!loop) {
            playing_ = false;
            routine_ = 0;
            co_return;
        }
        startedAt_ = world().time().sinceStart;
        startSound();
        refreshPicture();
    }
}

void VideoPlayer::raiseLoopPoint() {
    // Handlers may add or remove handlers: the ones present at the loop point run.
    const auto present = handlers_;
    for (const auto& entry : present) {
        const int id = entry.first;
        const bool stillThere =
            std::any_of(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
        if (!stillThere) continue;
        guardedCall(this, "loop point", [&] { entry.second(*this); });
    }
}

int VideoPlayer::addLoopPointHandler(LoopPointHandler handler) {
    const int id = nextHandlerId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void VideoPlayer::removeLoopPointHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void VideoPlayer::onEnable() {
    if (playOnAwake) play();
}

void VideoPlayer::onDisable() { stop(); }

void VideoPlayer::onFrame() { refreshPicture(); }

// Only a world whose pictures something draws pays for decoding them, and only for a player whose
// pictures have somewhere to go. Called each frame and at each start of the clip, so what is drawn
// after the frame is the picture for the position even when the start came after the frame hooks.
void VideoPlayer::refreshPicture() {
    if (playing_ && targetImage && world().showsPictures()) showCurrentPicture();
}

}  // namespace engine
