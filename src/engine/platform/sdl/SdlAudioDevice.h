#pragma once
// The system's audio device through SDL2 (the driver SDL picks, or the one SDL_AUDIODRIVER names):
// 32-bit float samples, 48000 Hz stereo asked for, the rate and channels the device prefers taken,
// filled by the mixer on SDL's audio thread. Without a device the game goes on silent.

#include <cstdint>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Platform.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default device and starts it; when there is none, writes a warning line and plays
    // nothing (mixer() is then null).
    SdlAudioDevice();
    // Stops the device's thread before the mixer goes.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioMixer* mixer() override { return device_ ? &mixer_ : nullptr; }
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    AudioMixer mixer_;
    std::uint32_t device_ = 0;  // SDL's device id; 0: none open
    bool started_ = false;      // the audio subsystem is up
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace engine
