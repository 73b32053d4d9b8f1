// The sound manager: default volumes, music, effects, and the volume of self-destroying objects.

#include "game/level/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/fx/SelfDestruct.h"

ENGINE_COMPONENT(SoundManager, "SoundManager") {
    d.field("music", &SoundManager::music);
    d.field("sound", &SoundManager::sound);
    d.field("musicPlayer", &SoundManager::musicPlayer);
    d.field("sfxPlayer", &SoundManager::sfxPlayer);
    d.field("soundPlayer", &SoundManager::soundPlayer);
    d.field("clips", &SoundManager::clips);
    d.method("PlayBg", &SoundManager::PlayBg);
    d.method("StopBg", &SoundManager::StopBg);
    d.method("onClick", &SoundManager::onClick);
    d.method("uiChange", &SoundManager::uiChange);
}

engine::Ref<SoundManager> SoundManager::instance;

SoundManager* SoundManager::Instance() {
    if (SoundManager* live = instance.get()) return live;
    engine::World* world = engine::World::currentOrNull();
    instance = world ? world->findFirst<SoundManager>() : nullptr;
    return instance.get();
}

void SoundManager::onCreate() {
    SoundManager* first = Instance();
    if (first && first != this) {
        // A scene holding a manager was loaded while one already runs: that one keeps serving the
        // whole run, so this copy neither stores, nor stays, nor starts a second music.
        setEnabled(false);
        world().destroy(&object());
        return;
    }
    engine::Prefs& prefs = world().prefs();
    if (!prefs.contains("sound")) prefs.writeFloat("sound", sound);
    if (!prefs.contains("music")) prefs.writeFloat("music", music);
    world().keepAcrossScenes(&object());
    // A sound on an object that destroys itself after a delay (the player character's effects) plays
    // at the effects volume the player chose.
    // The step goes with this manager.
    world().addCreateStep<engine::SelfDestruct>("effects volume", [](engine::SelfDestruct& self) {
        if (auto* source = self.object().get<engine::AudioSource>())
            source->volume = self.world().prefs().readFloat("sound");
    }, this);
}

void SoundManager::onFirstFrame() { PlayBg(); }

void SoundManager::PlayBg() {
    musicPlayer->volume = world().prefs().readFloat("music");
    musicPlayer->play();
}

void SoundManager::StopBg() { musicPlayer->stop(); }

void SoundManager::ChangeBgSound(std::shared_ptr<const engine::AudioClip> audioClip) {
    musicPlayer->clip = std::move(audioClip);
    musicPlayer->play();
}

void SoundManager::onClick() { soundPlayer->playOnce(clips[kClickClip], world().prefs().readFloat("sound")); }

void SoundManager::uiChange() {
    soundPlayer->playOnce(clips[kInterfaceChangeClip], world().prefs().readFloat("sound"));
}

void SoundManager::win_fail_Sound(std::shared_ptr<const engine::AudioClip> clip, float volume) {
    if (world().prefs().readFloat("sound") > 0.0f) soundPlayer->playOnce(clip, volume);
}

void SoundManager::playSfx(engine::Ref<engine::AudioSource> audioSource, std::shared_ptr<const engine::AudioClip> clip,
                           float delay) {
    startRoutine(PlaySfx(audioSource, std::move(clip), delay), "PlaySfx");
}

engine::Routine SoundManager::PlaySfx(engine::Ref<engine::AudioSource> audioSource,
                                      std::shared_ptr<const engine::AudioClip> clip, float _delay) {
    co_await engine::waitSeconds(_delay);
    audioSource->playOnce(clip, world().prefs().readFloat("sound"));
}
