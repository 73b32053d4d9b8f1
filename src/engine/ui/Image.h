#pragma once
// A UI image: a sprite tinted by a colour, drawn up to its fill amount.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/UnitFloat.h"

namespace engine {

class Sprite;

class Image : public Component {
public:
    Color color;
    std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of the colour
    UnitFloat fillAmount = 1.0f;           // the drawn share, kept within 0..1
};

}  // namespace engine
