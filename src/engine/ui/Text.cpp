// Registration of the UI text label.

#include "engine/ui/Text.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::Text, "Text") {
    d.field("text", &engine::Text::text);
    d.field("color", &engine::Text::color);
    d.field("fontSize", &engine::Text::fontSize);
}
