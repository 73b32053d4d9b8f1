#pragma once
// One control of the layout editor: the live control, its draggable copy and its default position.

#include "engine/core/Ref.h"
#include "game/menus/VectorPosition.h"

namespace engine {
class RectArea;
}

struct UIButtons {
    engine::Ref<engine::RectArea> controllButton;  // on the live canvas
    engine::Ref<engine::RectArea> dragableButton;  // its copy on the editing canvas
    VectorPosition vectorPosition;                  // where ResetData puts both
};
