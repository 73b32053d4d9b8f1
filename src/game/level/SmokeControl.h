#pragma once
// A smoke effect that rises when its trigger meets an object tagged "Ground".

#include "engine/core/Component.h"

// Its object carries a collider and a visual effect; the tag is compared exactly, letter case too.
class SmokeControl : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
