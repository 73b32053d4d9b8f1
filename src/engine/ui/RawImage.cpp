// Registration of the UI raw image.

#include "engine/ui/RawImage.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Texture.h"

ENGINE_COMPONENT(engine::RawImage, "RawImage") {
    d.field("color", &engine::RawImage::color);
    d.field("texture", &engine::RawImage::texture);
}
