// Registration of the UI image.

#include "engine/Image.h"

#include "engine/Reflect.h"
#include "engine/Sprite.h"

// Exposes the image's colour, sprite and fill amount to reflection under the name "Image".
ENGINE_COMPONENT(engine::Image, "Image") {
    d.field("color", &engine::Image::color);
    d.field("sprite", &engine::Image::sprite);
    d.field("fillAmount", &engine::Image::fillAmount);
}
