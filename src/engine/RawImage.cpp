// Registration of the UI raw image.

#include "engine/RawImage.h"

#include "engine/Reflect.h"
#include "engine/Texture.h"

ENGINE_COMPONENT(engine::RawImage, "RawImage") {
    d.field("color", &engine::RawImage::color);
    d.field("texture", &engine::RawImage::texture);
}
