// Registration of the UI image.

#include "engine/ui/Image.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Sprite.h"

ENGINE_COMPONENT(engine::Image, "Image") {
    // FadeOnShow on the same object reads this alpha once at creation, then overwrites it while
    // fading.
    d.field("color", &engine::Image::color);
    d.field("sprite", &engine::Image::sprite);
    d.field("fillAmount", &engine::Image::fillAmount);
}
