// Reads a video clip's length and picture size from its container and decodes its soundtrack with
// FFmpeg's libraries, or reads the numbers from the sidecar beside it in a build without them.

#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#if GAME_VIDEO_PROBE
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include "engine/video/MediaFile.h"
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/SampleFormat.h"
#include "engine/core/AssetStandIn.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Produces a VideoClip by one of two routes, chosen when the program is built: from the container
// through MediaFile, or from the JSON sidecar. On the container route, read() takes length, size
// and frame rate first, then decodes the soundtrack, and last runs through the remaining packets
// to compare the pictures' end with the stated length. That order matters, because skipToEnd()
// uses up the packets the soundtrack needs. refuse() reports bad input by throwing; read() catches
// this for the soundtrack alone and lets other failures reach its caller.
[[noreturn]] void refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

// The soundtrack's bounds, as for WAV clips; a longer soundtrack is refused rather than held whole.
constexpr int kMaxChannels = 8;
// This and kMaxChannels also bound the sidecar's "audio" numbers, so both routes accept the same
// formats.
constexpr int kMaxSampleRate = 384000;
constexpr double kMaxSoundSeconds = 600.0;

#if GAME_VIDEO_PROBE
// One decoded sample. Read through memcpy: the libraries promise no alignment for us.
template <class T>
T sampleAt(const std::uint8_t* p) {
    // The caller must pick T to match the sample format, since exactly sizeof v bytes are read.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Appends the frame's samples, interleaved by channel, to `out`.
void appendSamples(const AVFrame& f, int channels, const std::string& file, std::vector<std::int16_t>& out) {
    const auto format = static_cast<AVSampleFormat>(f.format);
    const int bytes = av_get_bytes_per_sample(format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    // Maps a planar format to its packed twin (planar float to packed float), so one case below
    // serves both layouts.
    const AVSampleFormat packed = av_get_packed_sample_fmt(format);
    for (int i = 0; i < f.nb_samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Planar audio keeps a separate buffer for each channel, while packed audio has them
            // all in the first. In packed 16-bit stereo, sample 3 of channel 1 lies at byte (3 * 2
            // + 1) * 2 = 14.
            const std::uint8_t* p = planar ? f.extended_data[c] + static_cast<std::size_t>(i) * bytes
                                           : f.extended_data[0] + (static_cast<std::size_t>(i) * channels + c) * bytes;
            switch (packed) {
                case AV_SAMPLE_FMT_U8:
                    out.push_back(sample::fromUnsigned8(*p));
                    break;
                case AV_SAMPLE_FMT_S16:
                    out.push_back(sampleAt<std::int16_t>(p));
                    break;
                case AV_SAMPLE_FMT_S32:
                    out.push_back(sample::fromSigned32(sampleAt<std::int32_t>(p)));
                    break;
                case AV_SAMPLE_FMT_FLT:
                    out.push_back(sample::fromUnit(sampleAt<float>(p)));
                    break;
                case AV_SAMPLE_FMT_DBL:
                    out.push_back(sample::fromUnit(sampleAt<double>(p)));
                    break;
                default:
                    refuse(file, std::string("a soundtrack of ") +
                                     (av_get_sample_fmt_name(format) ? av_get_sample_fmt_name(format) : "unknown") +
                                     " samples");
            }
        }
    }
}

// Decodes the file's main audio stream whole into 16-bit PCM; null when it has none.
std::shared_ptr<const AudioClip> readSoundtrack(MediaFile& media, const std::string& path) {
    const int index = media.bestAudioStream();
    if (index < 0) return nullptr;
    media.decode(index);
    const AVCodecContext& decoder = media.decoder();
    const int channels = decoder.ch_layout.nb_channels;
    // Checked before decoding starts, because the channel count sets the interleaving and, with
    // the rate, the size limit below.
    if (channels < 1 || channels > kMaxChannels) refuse(media.file(), "a soundtrack of " + std::to_string(channels) + " channels");
    if (decoder.sample_rate < 1 || decoder.sample_rate > kMaxSampleRate)
        refuse(media.file(), "a soundtrack at " + std::to_string(decoder.sample_rate) + " Hz");
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->channels = channels;
    clip->sampleRate = decoder.sample_rate;
    // Counts single values, not moments in time: at 48000 Hz in stereo the limit is 600 * 48000 *
    // 2 = 57600000.
    const auto most = static_cast<std::size_t>(kMaxSoundSeconds * decoder.sample_rate) * static_cast<std::size_t>(channels);
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    if (!frame) refuse(media.file(), "no memory for a frame");
    while (media.nextFrame(*frame)) {
        // The clip has one rate and one channel count for all its samples, so a frame that differs
        // could not be interleaved with the rest.
        if (frame->ch_layout.nb_channels != channels || frame->sample_rate != clip->sampleRate)
            refuse(media.file(), "a soundtrack whose channels or sample rate change");
        appendSamples(*frame, channels, media.file(), clip->samples);
        // Tested after each frame, so an overlong soundtrack is given up at most one frame past
        // the limit instead of being decoded to its end.
        if (clip->samples.size() > most)
            refuse(media.file(), "a soundtrack longer than " + std::to_string(static_cast<int>(kMaxSoundSeconds)) + " s");
    }
    return clip;
}
#endif

}  // namespace

std::shared_ptr<const VideoClip> VideoClip::readSidecar(const std::string& path, const std::string& file) {
    const std::string sidecar = file + ".json";
    std::ifstream in(sidecar, std::ios::binary);
    if (!in) refuse(sidecar, "no sidecar telling the video clip's length");
    // With exceptions turned off, malformed text gives a discarded value, which is then refused
    // under the sidecar's name.
    const json info = json::parse(in, nullptr, false);
    if (info.is_discarded() || !info.is_object()) refuse(sidecar, "a sidecar that is not a JSON object");
    auto number = [&](const json& from, const char* key) {
        const auto it = from.find(key);
        if (it == from.end() || !it->is_number()) refuse(sidecar, std::string("a sidecar without a number \"") + key + "\"");
        return it->get<double>();
    };
    // Takes JSON integers only, so 30.0 is refused where 30 passes. The range is checked on the
    // wide type before the value is narrowed to int.
    auto whole = [&](const json& from, const char* key, long long most) {
        const auto it = from.find(key);
        if (it == from.end() || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > most)
            refuse(sidecar, std::string("a sidecar without a whole number \"") + key + "\" from 0 to " + std::to_string(most));
        return it->get<int>();
    };
    auto clip = std::make_shared<VideoClip>();
    clip->path = path;
    clip->file = file;
    clip->length = number(info, "length");
    // The negated comparison also refuses NaN, for which every ordering test is false.
    if (!(clip->length > 0.0) || !std::isfinite(clip->length)) refuse(sidecar, "a sidecar whose length is not above 0");
    clip->width = whole(info, "width", 1 << 16);
    clip->height = whole(info, "height", 1 << 16);
    clip->frameRate = number(info, "frameRate");
    // Zero is accepted here, unlike for the length; it is also the value a container clip keeps
    // when its rate is unknown.
    if (!(clip->frameRate >= 0.0) || !std::isfinite(clip->frameRate)) refuse(sidecar, "a sidecar whose frame rate is below 0");
    // Without an "audio" entry the clip's audio stays null, which means no soundtrack rather than
    // a silent one.
    if (const auto sound = info.find("audio"); sound != info.end()) {
        if (!sound->is_object()) refuse(sidecar, "a sidecar whose \"audio\" is not an object");
        auto silence = std::make_shared<AudioClip>();
        silence->path = path;
        silence->sampleRate = whole(*sound, "sampleRate", kMaxSampleRate);
        silence->channels = whole(*sound, "channels", kMaxChannels);
        // whole() lets 0 through, but a soundtrack needs at least one channel and a rate above 0.
        if (silence->sampleRate < 1 || silence->channels < 1)
            refuse(sidecar, "a sidecar whose soundtrack has no sample rate or no channels");
        // Checked before the buffer is sized from the length. A clip of 2.5 s at 48000 Hz in
        // stereo gets 120000 * 2 = 240000 zero samples.
        if (clip->length > kMaxSoundSeconds) refuse(sidecar, "a sidecar whose soundtrack is longer than 600 s");
        // Silence of the clip's length: the sound plays and ends as it would where it can be decoded.
        silence->samples.assign(static_cast<std::size_t>(std::lround(clip->length * silence->sampleRate)) *
                                    static_cast<std::size_t>(silence->channels),
                                0);
        clip->audio = std::move(silence);
    }
    return clip;
}

std::shared_ptr<const VideoClip> VideoClip::read(const std::string& path, const std::string& file) {
#if !GAME_VIDEO_PROBE
    // The warning concerns the build, not one clip, so it is logged once however many clips are
    // read.
    static std::once_flag told;
    std::call_once(told, [] {
        log::warning("this build reads no video containers: each clip's length comes from the .json sidecar "
                     "beside it, and clips show no pictures and play silence");
    });
    return readSidecar(path, file);
#else
    MediaFile media(file);
    const int index = media.bestVideoStream();
    if (index < 0) refuse(file, "a file without a video stream");
    const AVStream& stream = *media.container().streams[index];

    // The video stream's own duration is preferred, in its time base: 900000 at 1/90000 is 10 s.
    // The container's duration, counted in AV_TIME_BASE units, is the fallback, and -1 remains
    // when neither is known.
    double seconds = -1.0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    else if (media.container().duration != AV_NOPTS_VALUE && media.container().duration > 0)
        seconds = static_cast<double>(media.container().duration) / AV_TIME_BASE;
    if (!(seconds > 0.0) || !std::isfinite(seconds)) refuse(file, "a video file that tells no length");

    auto clip = std::make_shared<VideoClip>();
    clip->path = path;
    clip->file = file;
    clip->length = seconds;
    clip->width = stream.codecpar->width;
    clip->height = stream.codecpar->height;
    // A zero denominator means the rate is unknown; dividing by it is avoided and frameRate keeps
    // its 0.0.
    if (stream.avg_frame_rate.den != 0) clip->frameRate = av_q2d(stream.avg_frame_rate);
    // A broken soundtrack costs the clip its sound, not its pictures.
    try {
        // If this throws, the assignment never happens and audio stays null.
        clip->audio = readSoundtrack(media, path);
    } catch (const std::exception& e) {
        log::error("video clip \"" + path + "\": its soundtrack cannot be decoded (" + e.what() + "); it plays without sound");
    }
    // A file cut short may still state its whole length: it plays that long, and its last picture
    // stays on for the rest. A frame or two short is rounding, not a cut.
    media.skipToEnd();
    // Asks about the video stream although the decoder was opened for the audio one; packet ends
    // are kept for all streams. It is -1 when no picture packet had a time, and then the check is
    // skipped.
    const double picturesEnd = media.packetsEnd(index);
    // Two frames, but at least 0.1 s: at 25 frames a second 2 / 25 = 0.08 gives 0.1, and at 10 it
    // gives 0.2. An unknown rate also gives 0.1.
    const double slack = std::max(0.1, clip->frameRate > 0.0 ? 2.0 / clip->frameRate : 0.0);
    if (picturesEnd >= 0.0 && picturesEnd + slack < seconds) {
        char times[64];
        std::snprintf(times, sizeof times, "%.2f s of its %.2f s", picturesEnd, seconds);
        log::error("video clip \"" + path + "\": its pictures end at " + times + " (" + file +
                   " is cut short or damaged); its last picture stays until the end");
    }
    return clip;
#endif
}

// Leaves the throwing to read() and hands it to readOrStandIn as a callback, so callers that want
// the exception itself call read() directly.
std::shared_ptr<const VideoClip> VideoClip::load(const std::string& path, const std::string& file) {
    return readOrStandIn<VideoClip>(path, [&] { return read(path, file); });
}

}  // namespace engine
