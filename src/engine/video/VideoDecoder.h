#pragma once
// Decodes a video file's pictures for one player: the picture shown at a position in the clip, as
// RGBA8 rows in a texture. Opens the file at the first picture asked for, so a player whose pictures
// nobody asks for costs nothing. A build without FFmpeg (GAME_VIDEO_PROBE off) decodes nothing.

#include <memory>
#include <string>

namespace engine {

class Texture;

class VideoDecoder {
public:
    // `path` is the clip's name under data/ (for messages), `file` the file to read.
    VideoDecoder(std::string path, std::string file);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Makes the picture shown at `seconds` into the clip current: the last one whose time is not
    // after it (the first picture before that). When that is another picture than before, writes it
    // into `into` (pixels, pixelWidth, pixelHeight; revision raised once) and returns true.
    // Decodes forward from the current picture, or again from the start for an earlier position.
    // A file that cannot be opened or decoded writes one error line naming the clip; from then on
    // this decoder decodes nothing (false), and `into` keeps what it had.
    bool showAt(double seconds, Texture& into);
    bool failed() const { return failed_; }
    // The current picture's number in the clip (0 the first), or -1 before the first.
    int pictureNumber() const { return number_; }

private:
    struct State;
    void open();
    void rewind();

    std::string path_;
    std::string file_;
    std::unique_ptr<State> state_;
    int number_ = -1;
    bool failed_ = false;
};

}  // namespace engine
