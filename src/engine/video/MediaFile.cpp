// Opens media files and decodes their streams with libavformat and libavcodec.

#include "engine/video/MediaFile.h"

#if GAME_VIDEO_PROBE

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace engine {

namespace {

// Wraps one container, the decoder of one chosen stream and a single reused packet. The
// constructor opens and probes the file, and decode() must succeed before stream(), decoder(),
// nextFrame() or rewind() are used. nextFrame() and skipToEnd() advance the same read position,
// and both pass each packet they read through note(), which is how packetsEnd() learns where
// streams end. drained_ links them: once nextFrame() has met the end of the file, neither reads
// again until rewind() clears it.
std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

void MediaFile::CloseContainer::operator()(AVFormatContext* c) const { avformat_close_input(&c); }
void MediaFile::FreeDecoder::operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
void MediaFile::FreePacket::operator()(AVPacket* p) const { av_packet_free(&p); }

// A negative code adds FFmpeg's own description in brackets; 0 leaves the message plain.
void MediaFile::fail(const std::string& what, int code) const {
    throw std::runtime_error(file_ + ": " + what + (code < 0 ? " (" + describe(code) + ")" : std::string()));
}

MediaFile::MediaFile(const std::string& file) : file_(file) {
    // The libraries' own messages would go to stderr; what matters reaches the log through fail().
    static std::once_flag quiet;
    // The log level is global to the process, so setting it once serves every later MediaFile.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    AVFormatContext* opened = nullptr;
    // On failure avformat_open_input frees the context itself, so container_ takes ownership only
    // after success.
    if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error(file + ": not a readable video file");
    container_.reset(opened);
    // The picture size of some codecs is only known once a few packets are probed; the probe decodes
    // on this thread alone.
    std::vector<AVDictionary*> options(container_->nb_streams, nullptr);
    for (AVDictionary*& o : options) av_dict_set(&o, "threads", "1", 0);
    const int probed = avformat_find_stream_info(container_.get(), options.data());
    // The probe leaves unused entries in the dictionaries, so they are freed before its result is
    // checked, or a failed probe would leak them.
    for (AVDictionary*& o : options) av_dict_free(&o);
    if (probed < 0) throw std::runtime_error(file + ": a video file whose streams cannot be probed");
    packet_.reset(av_packet_alloc());
    if (!packet_) fail("no memory for a packet", AVERROR(ENOMEM));
    // AV_NOPTS_VALUE marks a stream for which no timed packet has been read yet.
    ends_.assign(container_->nb_streams, AV_NOPTS_VALUE);
}

MediaFile::~MediaFile() = default;

int MediaFile::bestVideoStream() const {
    const int index = av_find_best_stream(container_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return index < 0 ? -1 : index;
}

int MediaFile::bestAudioStream() const {
    const int index = av_find_best_stream(container_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return index < 0 ? -1 : index;
}

AVStream& MediaFile::stream() const { return *container_->streams[index_]; }

void MediaFile::decode(int index) {
    if (index < 0 || index >= static_cast<int>(container_->nb_streams)) fail("no such stream", 0);
    const AVCodecParameters& parameters = *container_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec) fail(std::string("no decoder for its ") + avcodec_get_name(parameters.codec_id) + " stream", 0);
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_) fail("no memory for a decoder", AVERROR(ENOMEM));
    int r = avcodec_parameters_to_context(decoder_.get(), &parameters);
    if (r < 0) fail("its stream's parameters are refused", r);
    decoder_->thread_count = 1;
    // Tells the decoder the unit of packet times, which it needs when it adjusts frame times
    // itself.
    decoder_->pkt_timebase = container_->streams[index]->time_base;
    r = avcodec_open2(decoder_.get(), codec, nullptr);
    if (r < 0) fail(std::string("the ") + avcodec_get_name(parameters.codec_id) + " decoder refuses its stream", r);
    // Set only once the decoder is open, so nextFrame() starts by matching packets to the stream
    // it can decode.
    index_ = index;
    drained_ = false;
}

bool MediaFile::nextFrame(AVFrame& frame) {
    for (;;) {
        int r = avcodec_receive_frame(decoder_.get(), &frame);
        if (r == 0) return true;
        if (r == AVERROR_EOF) return false;
        // EAGAIN is no error here: the decoder wants another packet before it can give a frame.
        if (r != AVERROR(EAGAIN)) fail("a frame cannot be decoded", r);
        if (drained_) return false;
        r = av_read_frame(container_.get(), packet_.get());
        if (r == AVERROR_EOF) {
            // Told of the end, the decoder hands out the frames it still holds, then AVERROR_EOF.
            drained_ = true;
            r = avcodec_send_packet(decoder_.get(), nullptr);
            if (r < 0 && r != AVERROR_EOF) fail("a frame cannot be decoded", r);
            continue;
        }
        if (r < 0) fail("the file cannot be read", r);
        // Noted before the stream check, so the ends of streams that are not decoded are tracked
        // too.
        note(*packet_);
        if (packet_->stream_index == index_) r = avcodec_send_packet(decoder_.get(), packet_.get());
        // Released before r is checked, so a refused packet is not still held when fail() throws.
        // For another stream's packet, r is still the successful read's result.
        av_packet_unref(packet_.get());
        if (r < 0) fail("a packet cannot be decoded", r);
    }
}

void MediaFile::note(const AVPacket& p) {
    if (p.stream_index < 0 || static_cast<std::size_t>(p.stream_index) >= ends_.size()) return;
    const std::int64_t at = p.pts != AV_NOPTS_VALUE ? p.pts : p.dts;
    if (at == AV_NOPTS_VALUE) return;
    std::int64_t& end = ends_[static_cast<std::size_t>(p.stream_index)];
    // The maximum matters because packets come in decode order: after one at 100 lasting 40 the
    // end is 140, and a later one at 60 lasting 40 leaves it there.
    end = std::max(end == AV_NOPTS_VALUE ? at : end, at + std::max<std::int64_t>(p.duration, 0));
}

void MediaFile::skipToEnd() {
    while (!drained_ && av_read_frame(container_.get(), packet_.get()) >= 0) {
        note(*packet_);
        av_packet_unref(packet_.get());
    }
}

double MediaFile::packetsEnd(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ends_.size() ||
        ends_[static_cast<std::size_t>(index)] == AV_NOPTS_VALUE)
        return -1.0;
    const AVStream& s = *container_->streams[index];
    const std::int64_t start = s.start_time != AV_NOPTS_VALUE ? s.start_time : 0;
    // With a time base of 1/1000, a start of 500 and an end of 10500, the result is 10.0 seconds.
    return static_cast<double>(ends_[static_cast<std::size_t>(index)] - start) * av_q2d(s.time_base);
}

void MediaFile::rewind() {
    const AVStream& s = stream();
    const std::int64_t start = s.start_time != AV_NOPTS_VALUE ? s.start_time : 0;
    // The backward flag lets the seek land on a keyframe at or before the start, where decoding
    // can begin.
    const int r = av_seek_frame(container_.get(), index_, start, AVSEEK_FLAG_BACKWARD);
    if (r < 0) fail("it cannot go back to its start", r);
    // Drops frames from the old position and ends the draining state; without it a decoder that
    // was told of the end would accept no more packets.
    avcodec_flush_buffers(decoder_.get());
    drained_ = false;
}

}  // namespace engine

#endif
