// Registration of the UI scroll view.

#include "engine/ScrollView.h"

#include "engine/Reflect.h"

ENGINE_COMPONENT(engine::ScrollView, "ScrollView") {
    d.field("horizontalPosition", &engine::ScrollView::horizontalPosition);
}
