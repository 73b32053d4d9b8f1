// Registration of the UI scroll view.

#include "engine/ui/ScrollView.h"

#include "engine/core/Reflect.h"

ENGINE_COMPONENT(engine::ScrollView, "ScrollView") {
    d.field("horizontalPosition", &engine::ScrollView::horizontalPosition);
}
