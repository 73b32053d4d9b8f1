#pragma once
// A video clip asset: a video file under data/video whose length and picture size are read from the
// file's container and whose soundtrack is decoded, loaded once per path; its pictures are decoded by
// each player that shows them (VideoDecoder). A build without FFmpeg (GAME_VIDEO_PROBE off) reads the
// numbers from the clip's sidecar, the file's name with ".json" added, and its soundtrack is silence.

#include <memory>
#include <string>

namespace engine {

class AudioClip;

class VideoClip {
public:
    static constexpr const char* kindName = "video clip";
    std::string path;     // under data/, as data names it
    double length = 0.0;  // seconds; 0 for a stand-in
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    std::string file;  // the file it was read from, where its pictures are decoded; empty for a stand-in
    // The soundtrack as 16-bit PCM (its path the clip's path), or null when the file has none.
    std::shared_ptr<const AudioClip> audio;

    // Reads the container of `file` and decodes its soundtrack (no picture is decoded), or its sidecar
    // in a build without FFmpeg. Throws std::runtime_error naming the file when it is missing, not a
    // video (not a sidecar), or tells no length. A soundtrack that cannot be decoded is one error line
    // naming the clip, and the clip has none. A file whose pictures end before the length it states
    // (a file cut short) is one error line naming it; the clip keeps the stated length.
    static std::shared_ptr<const VideoClip> read(const std::string& path, const std::string& file);
    // Reads the sidecar of `file`: {"length": seconds, "width": pixels, "height": pixels,
    // "frameRate": frames a second, "audio": {"sampleRate": Hz, "channels": count}}, the last one only
    // for a clip with a soundtrack, which becomes silence of the clip's length. Throws
    // std::runtime_error naming the sidecar when it is missing, not JSON, or lacks a field, or when the
    // length is not above 0.
    static std::shared_ptr<const VideoClip> readSidecar(const std::string& path, const std::string& file);
    // The asset loader: read(), or one error line and an empty clip of length 0 in its place.
    static std::shared_ptr<const VideoClip> load(const std::string& path, const std::string& file);
};

}  // namespace engine
