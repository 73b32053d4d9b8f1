#pragma once
// A UI text label.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 14;  // UI units
};

}  // namespace engine
