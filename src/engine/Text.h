#pragma once
// A UI text label.

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 14;  // UI units
};

}  // namespace engine
