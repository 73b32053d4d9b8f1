#pragma once
// An audio clip asset: 16-bit PCM samples read from a WAV file under data/, loaded once per path.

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

    // Reads a RIFF/WAVE file of 16-bit PCM. Throws std::runtime_error naming `file` when it is
    // missing, truncated or of another format.
    static std::shared_ptr<const AudioClip> read(const std::string& path, const std::string& file);
    // The asset loader: read(), or, when the file cannot be read, one error line and a silent clip
    // (no samples) in its place.
    static std::shared_ptr<const AudioClip> load(const std::string& path, const std::string& file);
};

}  // namespace engine
