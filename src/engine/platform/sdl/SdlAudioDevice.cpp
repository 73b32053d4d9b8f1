// The SDL2 audio device, pulling float samples from the mixer.

#include "engine/platform/sdl/SdlAudioDevice.h"

#include <string>

#include <SDL.h>
#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library, which SDL loads for its ALSA driver, prints every failed step of a device it
// cannot open on standard error. Where the library is installed it is loaded here first and told to
// print nothing: the one line below says what failed, with SDL's reason. The library stays loaded
// for SDL, which unloads its own handle only.
void quietAlsaLibrary() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsa);
}

void playWithoutSound(const std::string& why) {
    log::warning("No sound device: the game plays without sound (" + why + ")");
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    quietAlsaLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        playWithoutSound(std::string("SDL's audio could not start: ") + SDL_GetError());
        return;
    }
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a buffer: low latency, yet few wake-ups
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The format stays float (SDL converts if the hardware wants another); the rate and channel count
    // are the device's own, which the mixer resamples and maps to.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        playWithoutSound(SDL_GetError());
        return;
    }
    // Read by the callback, which runs only once the device is unpaused below.
    rate_ = have.freq;
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // returns once the callback can run no more
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(device->channels_));
    device->mixer_.mix(reinterpret_cast<float*>(stream), frames, device->channels_, device->rate_);
}

}  // namespace engine
