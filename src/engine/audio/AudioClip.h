#pragma once
// An audio clip asset: samples read from a WAV file under data/ and kept as 16-bit PCM, the form the
// mixer plays, loaded once per path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr const char* kindName = "audio clip";
    std::string path;  // under data/, as data names it
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved by channel

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }  // seconds

    // Reads a RIFF/WAVE file of integer samples (8-bit unsigned, 16-, 24- or 32-bit signed) or float
    // samples (32- or 64-bit), with the plain or the extensible format header, at its own rate and
    // with 1 to 8 channels; samples of more than 16 bits keep their top 16, floats are clipped to full
    // scale. Throws std::runtime_error naming `file` when it is missing, truncated or of another format.
    static std::shared_ptr<const AudioClip> read(const std::string& path, const std::string& file);
    // The asset loader: read(), or, when the file cannot be read, one error line and a silent clip
    // (no samples) in its place.
    static std::shared_ptr<const AudioClip> load(const std::string& path, const std::string& file);
};

}  // namespace engine
