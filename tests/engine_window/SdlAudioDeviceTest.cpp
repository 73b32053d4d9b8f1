// The sound device when there is none to open: one line says the game plays without sound, and the
// audio library's own error lines stay off the terminal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/sdl/SdlAudioDevice.h"

namespace {

TEST(SdlAudioDeviceTest, WithoutADeviceOneLineSaysTheGamePlaysWithoutSound) {
    // SDL's ALSA driver on a device name that names nothing: it fails on any machine, and the ALSA
    // library, where it is installed, has an error line of its own to print.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "no-such-sound-device", 1);
    testing::internal::CaptureStderr();
    {
        engine::SdlAudioDevice device;
        EXPECT_EQ(device.mixer(), nullptr);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("AUDIODEV");
    EXPECT_NE(printed.find("the game plays without sound"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "more than one line:\n" << printed;
}

}  // namespace
