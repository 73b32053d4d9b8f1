#pragma once
// A media file opened with FFmpeg's libraries, and the decoder of one of its streams: the one place
// that opens containers and decoders, for the clip reader (length, soundtrack) and the picture
// decoder. Only built with GAME_VIDEO_PROBE; FFmpeg's own types stay out of this header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace engine {

class MediaFile {
public:
    // Opens `file` and probes its streams, on this thread alone. Throws std::runtime_error naming
    // `file` when it is missing or no media file.
    explicit MediaFile(const std::string& file);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    const std::string& file() const { return file_; }
    AVFormatContext& container() const { return *container_; }
    // The index of the file's main video or audio stream, or -1 when it has none.
    int bestVideoStream() const;
    int bestAudioStream() const;

    // Opens the decoder of stream `index` (decoding on this thread alone); nextFrame() then hands out
    // that stream's frames and skips the others' packets. Throws naming the file when the stream's
    // codec has no decoder here or the decoder refuses the stream.
    void decode(int index);
    AVStream& stream() const;
    AVCodecContext& decoder() const { return *decoder_; }
    // The stream's next frame in decode order into `frame`: true, or false after the last one.
    // Throws naming the file when the file cannot be read or a packet cannot be decoded.
    bool nextFrame(AVFrame& frame);
    // Back to the stream's start: the next frame is its first again. Throws when the file cannot seek.
    void rewind();

    // Reads the rest of the file's packets without decoding them, so that packetsEnd() knows where
    // every stream ends; stops quietly where the file can no longer be read (a damaged file ends there).
    void skipToEnd();
    // Where the packets of stream `index` read so far end (the latest time plus duration), in seconds
    // from the stream's start; -1 when none of them had a time.
    double packetsEnd(int index) const;

private:
    struct CloseContainer {
        void operator()(AVFormatContext* c) const;
    };
    struct FreeDecoder {
        void operator()(AVCodecContext* c) const;
    };
    struct FreePacket {
        void operator()(AVPacket* p) const;
    };
    [[noreturn]] void fail(const std::string& what, int code) const;
    void note(const AVPacket& packet);

    std::string file_;
    std::unique_ptr<AVFormatContext, CloseContainer> container_;
    std::unique_ptr<AVCodecContext, FreeDecoder> decoder_;
    std::unique_ptr<AVPacket, FreePacket> packet_;
    int index_ = -1;
    bool drained_ = false;  // the file's end was reached and the decoder told so
    std::vector<std::int64_t> ends_;  // per stream, the end of its packets read so far, in its time base
};

}  // namespace engine
