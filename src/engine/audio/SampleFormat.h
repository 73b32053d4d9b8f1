#pragma once
// The sample formats that audio files hold, turned into the 16-bit samples that clips keep and the
// mixer plays: one conversion for WAV files and for video soundtracks alike.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::sample {

// Unsigned 8-bit samples centre on 128.
inline std::int16_t fromUnsigned8(std::uint8_t v) { return static_cast<std::int16_t>((int(v) - 128) * 256); }

// A signed sample in the top bits of 32 (a 24-bit sample shifted up by 8 included): its top 16 bits.
inline std::int16_t fromSigned32(std::int32_t v) { return static_cast<std::int16_t>(v >> 16); }

// A floating-point sample, full scale at +-1: louder ones are clipped, and one that is no number
// (NaN) is silence.
inline std::int16_t fromUnit(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int16_t>(std::lrint(std::clamp(v, -1.0, 1.0) * 32767.0));
}

}  // namespace engine::sample
