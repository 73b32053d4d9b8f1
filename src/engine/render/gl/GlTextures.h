#pragma once
// The GL textures of the image assets (the UI's sprites and textures, the meshes' textures), one per
// asset: uploaded the first time the asset is drawn and again whenever a texture's written pixels
// change (its revision rises). Textures whose asset no longer exists, or that were not drawn for a
// while, are given back.
//
// What an asset shows: a texture's written pixels when it has any; else its image file's PNG pixels,
// decoded on first use. A described (JSON) image, an empty stand-in and a PNG that does not decode
// show no texture: they draw as a solid colour (the description's colour, else white), and a PNG that
// does not decode is named in one error line. Asked on behalf of an object (a mesh's), that line names
// the object too, and an empty stand-in (a file that could not be loaded) is named in one as well:
// the loader's line could not say what shows it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class ImageFile;
class Object;
class Sprite;
class Texture;

class GlTextures {
public:
    // What to draw for an asset: a GL texture (0: none, a solid colour) and the colour that the
    // asset itself multiplies the tint by (a described image's colour, else white).
    struct Look {
        unsigned texture = 0;
        float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };

    GlTextures() = default;
    ~GlTextures();  // needs the GL context still current
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    Look of(const std::shared_ptr<const Sprite>& sprite);
    // `user`, when given, is the object that shows the texture (a mesh's): its error lines name it.
    Look of(const std::shared_ptr<const Texture>& texture, const Object* user = nullptr);

    // Called once a frame after drawing: gives back the textures of assets that are gone or were not
    // drawn in the last frames.
    void endFrame();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> owner;  // the asset; a new asset at a reused address is another
        unsigned texture = 0;
        int width = 0, height = 0;
        std::uint64_t revision = 0;
        bool fromPixels = false;  // showing written pixels rather than the file's
        bool failed = false;      // the file does not decode: a solid colour, said once
        bool badPixels = false;   // written pixels that do not match their size, said once
        int idleFrames = 0;
    };
    Entry& entryFor(const std::shared_ptr<const void>& asset);
    Look fromFile(Entry& entry, const ImageFile& image, const char* kind, const std::string& path, const Object* user);
    void upload(Entry& entry, int width, int height, const std::uint8_t* rgba);

    std::map<const void*, Entry> entries_;
};

}  // namespace engine
