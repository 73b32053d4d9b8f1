#pragma once
// A UI image that shows a whole texture, tinted by a colour.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Texture;

class RawImage : public Component {
public:
    Color color;
    std::shared_ptr<const Texture> texture;  // none: a plain rectangle of the colour
};

}  // namespace engine
