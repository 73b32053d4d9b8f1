// Reads audio clips from WAV files: RIFF chunks walked with every size checked against the file.

#include "engine/audio/AudioClip.h"

#include "engine/audio/SampleFormat.h"
#include "engine/core/AssetStandIn.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

namespace {

// Turns a WAV file into 16-bit samples. read() loads the whole file into memory, walks its chunks
// until it has taken the sample data, and converts each stored sample through sampleAt(). The
// format chunk must come before the data chunk, since it fills the Encoding that the conversion
// relies on. Whatever does not fit ends in refuse(), which throws with the file name in front, so
// a caller never receives a half-filled clip.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// An extensible header's sub-format GUID starts with the plain format code (PCM or float) and then
// these bytes.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p.
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

// How a WAV file's samples are stored: integers (8-bit unsigned, 16-, 24- or 32-bit signed) or floats
// (32- or 64-bit), little-endian.
struct Encoding {
    bool isFloat = false;
    int bytes = 0;  // a sample's size
};

// Needs e.bytes readable bytes at p; read() ensures this by checking the chunk's size before it
// converts.
std::int16_t sampleAt(const Encoding& e, const std::uint8_t* p) {
    if (e.isFloat) {
        if (e.bytes == 4) {
            const std::uint32_t bits = le32(p);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return sample::fromUnit(v);
        }
        // The upper half is widened to 64 bits before the shift, as shifting a 32-bit value by 32
        // is undefined.
        const std::uint64_t bits = le32(p) | (std::uint64_t(le32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return sample::fromUnit(v);
    }
    switch (e.bytes) {
        case 1:
            return sample::fromUnsigned8(p[0]);
        case 2:
            // The cast reinterprets the sign: bytes FF FF read as 65535 and become -1.
            return static_cast<std::int16_t>(le16(p));
        case 3:
            // The three bytes go into the top of a 32-bit word, so the sample's sign bit lands on
            // bit 31 and no separate sign extension is needed. Bytes 00 00 80, the lowest 24-bit
            // value, give 0x80000000, the lowest 32-bit one.
            return sample::fromSigned32(static_cast<std::int32_t>(
                (std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 24)));
        default:
            return sample::fromSigned32(static_cast<std::int32_t>(le32(p)));
    }
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::read(const std::string& path, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) refuse(file, "no such audio file");
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) refuse(file, "the audio file could not be read");
    // The size test comes first: the two comparisons read bytes 0 to 11.
    if (b.size() < 12 || std::memcmp(&b[0], "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
        refuse(file, "not a WAV file (no RIFF/WAVE header)");

    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    bool haveFormat = false;
    bool haveData = false;
    Encoding encoding;
    std::size_t at = 12;
    // A chunk is a four-letter type, a 32-bit size and that many bytes, padded to an even length.
    while (at + 8 <= b.size() && !haveData) {
        const std::uint8_t* head = &b[at];
        const std::uint32_t size = le32(head + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap.
        // Comparing this way also avoids adding an untrusted size to an offset.
        if (size > b.size() - body) refuse(file, "a truncated WAV file (a chunk runs past its end)");
        const std::uint8_t* p = &b[body];
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16) refuse(file, "a WAV format chunk too short");
            std::uint16_t format = le16(p);
            if (format == kFormatExtensible) {
                // The sub-format says what the samples are; the container size stays the one above,
                // and samples with fewer valid bits sit in its top bits.
                if (size < 40 || std::memcmp(p + 26, kGuidTail, 14) != 0)
                    refuse(file, "a WAV file with an extensible header of an unknown sub-format");
                format = le16(p + 24);
            }
            if (format != kFormatPcm && format != kFormatFloat)
                refuse(file,
                       "a WAV file that is neither PCM nor float samples (format " + std::to_string(format) + ")");
            clip->channels = le16(p + 2);
            const std::uint32_t rate = le32(p + 4);
            // Only the sizes accepted below pass, all multiples of 8, so dividing by 8 loses
            // nothing.
            const int bits = le16(p + 14);
            if (clip->channels < 1 || clip->channels > 8)
                refuse(file, "a WAV file with " + std::to_string(clip->channels) + " channels");
            if (rate < 1 || rate > 384000) refuse(file, "a WAV file at " + std::to_string(rate) + " Hz");
            encoding.isFloat = format == kFormatFloat;
            const bool known =
                encoding.isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if (!known)
                refuse(file, "a WAV file of " + std::to_string(bits) + "-bit " +
                                 (encoding.isFloat ? "float" : "integer") +
                                 " samples (8-, 16-, 24- or 32-bit integer or 32- or 64-bit float wanted)");
            encoding.bytes = bits / 8;
            // The conversion assumes tightly packed samples, so the declared block size must
            // agree: stereo 24-bit needs 2 * 3 = 6 bytes.
            if (le16(p + 12) != clip->channels * encoding.bytes)
                refuse(file, "a WAV file whose block size does not match its channels");
            clip->sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // Without a format, channels and sample size are not known, and the remainder below
            // would divide by zero because encoding.bytes starts at 0.
            if (!haveFormat) refuse(file, "a WAV file whose samples come before their format");
            const auto sampleBytes = static_cast<std::size_t>(encoding.bytes);
            if (size % (static_cast<std::size_t>(clip->channels) * sampleBytes) != 0)
                refuse(file, "a WAV data chunk that ends inside a sample frame");
            // Counts samples over all channels, kept in the file's interleaved order: 12 bytes of
            // stereo 16-bit data give 6 samples, which is 3 frames.
            clip->samples.resize(size / sampleBytes);
            for (std::size_t i = 0; i < clip->samples.size(); ++i)
                clip->samples[i] = sampleAt(encoding, p + sampleBytes * i);
            // Ends the walk, so chunks after the first data chunk are not looked at.
            haveData = true;
        }
        // Chunks of other types are skipped by this step too. The padding byte is not part of the
        // size: a chunk of size 5 moves `at` on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) refuse(file, "a WAV file without a format chunk");
    if (!haveData) refuse(file, "a WAV file without samples (no data chunk)");
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, const std::string& file) {
    return readOrStandIn<AudioClip>(path, [&] { return read(path, file); });
}

}  // namespace engine
