#pragma once
// A video clip asset: a video file under data/video whose length and picture size are read from the
// file's container, loaded once per path.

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

    // Reads the container of `file` (no frame is decoded). Throws std::runtime_error naming `file`
    // when it is missing, not a video, or tells no length.
    static std::shared_ptr<const VideoClip> read(const std::string& path, const std::string& file);
    // The asset loader: read(), or one error line and an empty clip of length 0 in its place.
    static std::shared_ptr<const VideoClip> load(const std::string& path, const std::string& file);
};

}  // namespace engine
