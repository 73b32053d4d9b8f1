#pragma once
// The game's music and sound effects: one manager that survives scene changes, its players and its clip list.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundManager : public engine::Component {
public:
    // Where each entry of `clips` is used; the list holds at least these eight.
    static constexpr int kClickClip = 0;            // every button click
    static constexpr int kInterfaceChangeClip = 1;  // uiChange
    static constexpr int kGameplayMusicClip = 2;    // handed to ChangeBgSound by the level start
    static constexpr int kTrapClip = 3;             // traps and animated objects
    static constexpr int kUnusedClip = 4;           // nothing plays it
    static constexpr int kScareClip = 5;            // scare objects and pictures
    static constexpr int kCaughtClip = 6;           // the fail cutscene
    static constexpr int kWinClip = 7;              // the win panel

    // The cached manager behind Instance().
    static engine::Ref<SoundManager> instance;

    float music = 1.0f;  // stored as "music" when the store has no such key
    float sound = 1.0f;  // stored as "sound" when the store has no such key
    engine::Ref<engine::AudioSource> musicPlayer;
    engine::Ref<engine::AudioSource> sfxPlayer;  // kept for the scene; the code plays nothing on it
    engine::Ref<engine::AudioSource> soundPlayer;
    engine::List<std::shared_ptr<const engine::AudioClip>> clips;

    // The live manager: the cached one, otherwise the first in the loaded scenes (cached, even when
    // there is none). Null when no manager exists; every caller tests for that.
    static SoundManager* Instance();

    void onCreate() override;
    void onFirstFrame() override;

    // Music: PlayBg sets the stored "music" volume and plays; ChangeBgSound swaps the clip and keeps the volume.
    void PlayBg();
    void StopBg();
    void ChangeBgSound(std::shared_ptr<const engine::AudioClip> audioClip);

    // Effects, one-shots on soundPlayer at the stored "sound" volume of the moment.
    void onClick();
    void uiChange();
    // Plays `clip` at the `volume` given here, but only while stored "sound" is above 0.
    void win_fail_Sound(std::shared_ptr<const engine::AudioClip> clip, float volume);
    // Plays `clip` once on `audioSource` after `delay` seconds of scaled time (the next frame at the
    // earliest), at the stored "sound" volume of that moment; returns at once.
    void playSfx(engine::Ref<engine::AudioSource> audioSource, std::shared_ptr<const engine::AudioClip> clip,
                 float delay);

private:
    engine::Routine PlaySfx(engine::Ref<engine::AudioSource> audioSource, std::shared_ptr<const engine::AudioClip> clip,
                            float _delay);
};
