// Decodes a video file's pictures with libavcodec and turns them into RGBA8 rows with libswscale.

#include "engine/video/VideoDecoder.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Texture.h"

#if GAME_VIDEO_PROBE
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "engine/video/MediaFile.h"
#endif

namespace engine {

#if GAME_VIDEO_PROBE

namespace {

// A picture is due when the position has reached its time; a position summed from frame times may
// fall a rounding step short of the time it meant.
constexpr double kRounding = 1e-6;
// Larger pictures are refused rather than allocated: no clip of this game comes near.
constexpr int kMaxSide = 4096;

struct FreeFrame {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;

FramePtr newFrame() {
    FramePtr f(av_frame_alloc());
    if (!f) throw std::runtime_error("no memory for a frame");
    return f;
}

}  // namespace

struct VideoDecoder::State {
    explicit State(const std::string& file) : media(file) {
        const int index = media.bestVideoStream();
        if (index < 0) throw std::runtime_error(file + ": a file without a video stream");
        media.decode(index);
        const AVStream& s = media.stream();
        timeBase = av_q2d(s.time_base);
        start = s.start_time != AV_NOPTS_VALUE ? s.start_time : 0;
        if (s.avg_frame_rate.num > 0 && s.avg_frame_rate.den > 0) frameRate = av_q2d(s.avg_frame_rate);
    }
    ~State() { sws_freeContext(scaler); }

    // The time of a decoded picture in seconds from the clip's start; a picture without a time
    // follows the one before by one frame.
    double timeOf(const AVFrame& f) const {
        std::int64_t ts = f.best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = f.pts;
        if (ts != AV_NOPTS_VALUE) return static_cast<double>(ts - start) * timeBase;
        return shownTime + (frameRate > 0.0 ? 1.0 / frameRate : 0.0);
    }

    void convert(const AVFrame& f, Texture& into) {
        if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide)
            throw std::runtime_error(media.file() + ": a picture of " + std::to_string(f.width) + "x" +
                                     std::to_string(f.height) + " pixels");
        scaler = sws_getCachedContext(scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width,
                                      f.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler) throw std::runtime_error(media.file() + ": its pictures cannot be turned into RGBA");
        into.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) * 4);
        std::uint8_t* rows[4] = {into.pixels.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {f.width * 4, 0, 0, 0};
        if (sws_scale(scaler, f.data, f.linesize, 0, f.height, rows, strides) != f.height)
            throw std::runtime_error(media.file() + ": a picture could not be turned into RGBA");
        into.pixelWidth = f.width;
        into.pixelHeight = f.height;
        ++into.revision;
    }

    MediaFile media;
    double timeBase = 0.0;
    std::int64_t start = 0;
    double frameRate = 0.0;
    FramePtr shown = newFrame();    // the current picture
    FramePtr pending = newFrame();  // the next one, decoded but not yet due
    bool hasShown = false;
    bool hasPending = false;
    bool ended = false;
    double shownTime = 0.0;
    double pendingTime = 0.0;
    SwsContext* scaler = nullptr;
};

VideoDecoder::VideoDecoder(std::string path, std::string file) : path_(std::move(path)), file_(std::move(file)) {}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::open() { state_ = std::make_unique<State>(file_); }

void VideoDecoder::rewind() {
    State& s = *state_;
    s.media.rewind();
    s.hasShown = s.hasPending = s.ended = false;
    s.shownTime = 0.0;
    number_ = -1;
}

bool VideoDecoder::showAt(double seconds, Texture& into) {
    if (failed_) return false;
    try {
        if (!state_) open();
        State& s = *state_;
        if (s.hasShown && seconds + kRounding < s.shownTime) rewind();
        bool advanced = false;
        for (;;) {
            if (!s.hasPending) {
                if (s.ended || !s.media.nextFrame(*s.pending)) {
                    s.ended = true;
                    break;
                }
                s.pendingTime = s.timeOf(*s.pending);
                s.hasPending = true;
            }
            // The first picture shows from the start even if its time is a little later.
            if (s.hasShown && s.pendingTime > seconds + kRounding) break;
            std::swap(s.shown, s.pending);
            s.shownTime = s.pendingTime;
            s.hasShown = true;
            s.hasPending = false;
            ++number_;
            advanced = true;
        }
        // Only the last due picture is turned into RGBA: a jump ahead skips the ones between.
        if (advanced) s.convert(*s.shown, into);
        return advanced;
    } catch (const std::exception& e) {
        log::error("video clip \"" + path_ + "\": its pictures cannot be decoded (" + e.what() + "); it shows none");
        failed_ = true;
        state_.reset();
        return false;
    }
}

#else

struct VideoDecoder::State {};

VideoDecoder::VideoDecoder(std::string path, std::string file) : path_(std::move(path)), file_(std::move(file)) {}
VideoDecoder::~VideoDecoder() = default;
void VideoDecoder::open() {}
void VideoDecoder::rewind() {}
bool VideoDecoder::showAt(double, Texture&) { return false; }

#endif

}  // namespace engine
