// Uploads the UI's image assets as GL textures, once per asset and again when written pixels change.

#include "engine/render/gl/GlTextures.h"

#include <algorithm>
#include <exception>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/gl/PngDecode.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace engine {

namespace {

// A texture not drawn for this many frames is given back (a hidden panel's images); drawing it again
// uploads it again.
constexpr int kIdleFrames = 600;

// How an error line names an asset: its kind and path, and the object that shows it when known.
std::string named(const char* kind, const std::string& path, const Object* user) {
    return std::string(kind) + " \"" + path + "\"" + (user ? " shown on \"" + user->path() + "\"" : "");
}

}  // namespace

GlTextures::~GlTextures() {
    for (auto& [key, e] : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
}

GlTextures::Entry& GlTextures::entryFor(const std::shared_ptr<const void>& asset) {
    Entry& e = entries_[asset.get()];
    // Either new, or the asset that lived at this address is gone and another took its place.
    if (e.owner.owner_before(asset) || asset.owner_before(e.owner) || e.owner.expired()) {
        if (e.texture) glDeleteTextures(1, &e.texture);
        e = Entry{};
        e.owner = asset;
    }
    e.idleFrames = 0;
    return e;
}

void GlTextures::upload(Entry& e, int width, int height, const std::uint8_t* rgba) {
    if (!e.texture) {
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, e.texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (width == e.width && height == e.height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    e.width = width;
    e.height = height;
}

GlTextures::Look GlTextures::fromFile(Entry& e, const ImageFile& image, const char* kind, const std::string& path,
                                      const Object* user) {
    Look look;
    if (image.described) {
        for (int i = 0; i < 4; ++i) look.color[i] = image.color[i];
        return look;
    }
    if (e.failed) return look;  // said already
    if (image.bytes.empty()) {
        // An empty stand-in: its loader said so, but not what shows it.
        if (user) {
            log::error(named(kind, path, user) + " has no image (its file could not be loaded); a plain colour takes its place");
            e.failed = true;
        }
        return look;
    }
    if (!e.texture || e.fromPixels) {
        try {
            const DecodedImage decoded = decodePng(image);
            upload(e, decoded.width, decoded.height, decoded.rgba.data());
            e.fromPixels = false;
        } catch (const std::exception& error) {
            log::error(named(kind, path, user) + " cannot be drawn (" + error.what() + "); a plain colour takes its place");
            e.failed = true;
            return look;
        }
    }
    look.texture = e.texture;
    return look;
}

GlTextures::Look GlTextures::of(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite) return {};
    return fromFile(entryFor(sprite), sprite->image, Sprite::kindName, sprite->path, nullptr);
}

GlTextures::Look GlTextures::of(const std::shared_ptr<const Texture>& texture, const Object* user) {
    if (!texture) return {};
    Entry& e = entryFor(texture);
    const Texture& t = *texture;
    const std::size_t want = static_cast<std::size_t>(std::max(t.pixelWidth, 0)) * static_cast<std::size_t>(std::max(t.pixelHeight, 0)) * 4;
    if (t.pixels.empty()) return fromFile(e, t.image, Texture::kindName, t.path, user);
    if (t.pixelWidth <= 0 || t.pixelHeight <= 0 || t.pixels.size() != want) {
        // Written pixels that do not fill their stated size would be read past their end.
        if (!e.badPixels)
            log::error(named(Texture::kindName, t.path, user) + " holds " + std::to_string(t.pixels.size()) +
                       " bytes of pixels for " + std::to_string(t.pixelWidth) + " x " + std::to_string(t.pixelHeight) +
                       "; it is not drawn until they match");
        e.badPixels = true;
        return {};
    }
    if (!e.texture || !e.fromPixels || e.badPixels || e.revision != t.revision) {
        upload(e, t.pixelWidth, t.pixelHeight, t.pixels.data());
        e.fromPixels = true;
        e.badPixels = false;
        e.revision = t.revision;
    }
    Look look;
    look.texture = e.texture;
    return look;
}

void GlTextures::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.owner.expired() || ++e.idleFrames > kIdleFrames) {
            if (e.texture) glDeleteTextures(1, &e.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
