#pragma once
// A video clip asset: a video file under data/video whose length and picture size are read from the
// file's container, loaded once per path. A build without the container reader (GAME_VIDEO_PROBE off)
// reads them from the clip's sidecar, the file's name with ".json" added.

#include <memory>
#include <string>

namespace engine {

class VideoClip {
public:
    static constexpr const char* kindName = "video clip";
    std::string path;     // under data/, as data names it
    double length = 0.0;  // seconds; 0 for a stand-in
    int width = 0;
    int height = 0;
    double frameRate = 0.0;

    // Reads the container of `file` (no frame is decoded), or its sidecar in a build without the
    // container reader. Throws std::runtime_error naming the file when it is missing, not a video (not
    // a sidecar), or tells no length.
    static std::shared_ptr<const VideoClip> read(const std::string& path, const std::string& file);
    // Reads the sidecar of `file`: {"length": seconds, "width": pixels, "height": pixels,
    // "frameRate": frames a second}. Throws std::runtime_error naming the sidecar when it is missing,
    // not JSON, or lacks a field, or when the length is not above 0.
    static std::shared_ptr<const VideoClip> readSidecar(const std::string& path, const std::string& file);
    // The asset loader: read(), or one error line and an empty clip of length 0 in its place.
    static std::shared_ptr<const VideoClip> load(const std::string& path, const std::string& file);
};

}  // namespace engine
