// Reads a video clip's length and picture size from its container with libavformat, or from the
// sidecar beside it in a build without libavformat.

#include "engine/video/VideoClip.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#if GAME_VIDEO_PROBE
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}
#endif

#include "engine/core/AssetStandIn.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

#if GAME_VIDEO_PROBE
struct CloseInput {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
#endif

}  // namespace

std::shared_ptr<const VideoClip> VideoClip::readSidecar(const std::string& path, const std::string& file) {
    const std::string sidecar = file + ".json";
    std::ifstream in(sidecar, std::ios::binary);
    if (!in) refuse(sidecar, "no sidecar telling the video clip's length");
    const json info = json::parse(in, nullptr, false);
    if (info.is_discarded() || !info.is_object()) refuse(sidecar, "a sidecar that is not a JSON object");
    auto number = [&](const char* key) {
        const auto it = info.find(key);
        if (it == info.end() || !it->is_number()) refuse(sidecar, std::string("a sidecar without a number \"") + key + "\"");
        return it->get<double>();
    };
    auto whole = [&](const char* key) {
        const auto it = info.find(key);
        if (it == info.end() || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1 << 16)
            refuse(sidecar, std::string("a sidecar without a picture size \"") + key + "\" from 0 to 65536");
        return it->get<int>();
    };
    auto clip = std::make_shared<VideoClip>();
    clip->path = path;
    clip->length = number("length");
    if (!(clip->length > 0.0) || !std::isfinite(clip->length)) refuse(sidecar, "a sidecar whose length is not above 0");
    clip->width = whole("width");
    clip->height = whole("height");
    clip->frameRate = number("frameRate");
    if (!(clip->frameRate >= 0.0) || !std::isfinite(clip->frameRate)) refuse(sidecar, "a sidecar whose frame rate is below 0");
    return clip;
}

std::shared_ptr<const VideoClip> VideoClip::read(const std::string& path, const std::string& file) {
#if !GAME_VIDEO_PROBE
    static std::once_flag told;
    std::call_once(told, [] {
        log::warning("this build reads no video containers: each clip's length comes from the .json sidecar beside it");
    });
    return readSidecar(path, file);
#else
    // The library's own messages would go to stderr; a file it cannot read is reported by the refusal.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) refuse(file, "not a readable video file");
    std::unique_ptr<AVFormatContext, CloseInput> context(opened);
    // The picture size of some codecs is only known once a few packets are probed; the probe decodes
    // on this thread alone.
    std::vector<AVDictionary*> options(context->nb_streams, nullptr);
    for (AVDictionary*& o : options) av_dict_set(&o, "threads", "1", 0);
    const int probed = avformat_find_stream_info(context.get(), options.data());
    for (AVDictionary*& o : options) av_dict_free(&o);
    if (probed < 0) refuse(file, "a video file whose streams cannot be probed");
    const int index = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) refuse(file, "a file without a video stream");
    const AVStream& stream = *context->streams[index];

    double seconds = -1.0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    else if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
    if (!(seconds > 0.0) || !std::isfinite(seconds)) refuse(file, "a video file that tells no length");

    auto clip = std::make_shared<VideoClip>();
    clip->path = path;
    clip->length = seconds;
    clip->width = stream.codecpar->width;
    clip->height = stream.codecpar->height;
    if (stream.avg_frame_rate.den != 0) clip->frameRate = av_q2d(stream.avg_frame_rate);
    return clip;
#endif
}

std::shared_ptr<const VideoClip> VideoClip::load(const std::string& path, const std::string& file) {
    return readOrStandIn<VideoClip>(path, [&] { return read(path, file); });
}

}  // namespace engine
