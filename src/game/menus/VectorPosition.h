#pragma once
// A default position of an on-screen control: x and y are its anchored position; z is never read.

struct VectorPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
