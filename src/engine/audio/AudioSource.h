#pragma once
// A sound player on an object: a clip that plays (once or looping) and one-shots at a volume. Every
// play is recorded in a process-wide history that tests and the scenario runner read; where the
// world is heard (a window with an audio device), its AudioPlayback hands the plays to the mixer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/UnitFloat.h"

namespace engine {

class AudioClip;
class AudioPlayback;

// One play that a source started.
struct AudioPlay {
    std::uint32_t world = 0;  // the id of the world it played in
    std::string object;       // the source's object path, "Scene:/Root/Child"
    std::string clip;         // the clip's path under data/
    float volume = 1.0f;      // the source's volume for play(), the one-shot's own volume for playOnce()
    bool loop = false;
    bool once = false;        // a one-shot
    double time = 0.0;        // scaled time since the world started
    double realTime = 0.0;    // unscaled time since the world started
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    UnitFloat volume = 1.0f;
    bool loop = false;
    // Plays the clip each time the source becomes enabled and active (its creation included). Off
    // unless data asks for it, so a source only sounds where the data or the code says so.
    bool playOnAwake = false;

    AudioSource() = default;
    // A copy takes the settings; it is not playing until it is played.
    AudioSource(const AudioSource& other);

    // Plays `clip` from its start (again, if it was playing). A source that is disabled or on an
    // inactive object plays nothing and writes a warning line; a source without a clip plays nothing.
    void play();
    void stop();
    // True from play() until stop(), the source's disabling, or, unless it loops, the clip's length in
    // scaled time. One-shots do not count.
    bool playing() const;
    // Plays `oneShot` once at `volume` (clamped to 0..1) alongside whatever the source plays, without
    // touching its clip or playing state. Refused like play(); a missing clip writes a warning line.
    void playOnce(const std::shared_ptr<const AudioClip>& oneShot, float volume = 1.0f);

    void onEnable() override;
    void onDisable() override;

    // Every play since start (or the last clearHistory), oldest first. Main thread only.
    static const std::vector<AudioPlay>& history();
    static void clearHistory();

private:
    friend class AudioPlayback;
    bool mayPlay(const char* what) const;
    void record(const AudioClip& played, float playVolume, bool playLoop, bool once);

    mutable bool playing_ = false;
    double startedAt_ = 0.0;  // scaled time of the last play()
    std::shared_ptr<const AudioClip> playingClip_;
    std::uint64_t voice_ = 0;  // the mixer's voice of the current play; 0 when stopped or unheard
};

}  // namespace engine
