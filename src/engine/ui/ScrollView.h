#pragma once
// A UI scroll view: how far its content is scrolled, as a share of the scrollable length.

#include "engine/core/Component.h"
#include "engine/core/UnitFloat.h"

namespace engine {

class ScrollView : public Component {
public:
    UnitFloat horizontalPosition = 0.0f;  // 0: the left end, 1: the right end
};

}  // namespace engine
