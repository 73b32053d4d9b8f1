#pragma once
// A float that always stays within 0..1 (fill amounts, volumes, scroll positions), however it is set.

namespace engine {

class FieldType;
template <class T> const FieldType* fieldType();

class UnitFloat {
public:
    UnitFloat() = default;
    UnitFloat(float value) : value_(clamp(value)) {}
    UnitFloat& operator=(float value) {
        value_ = clamp(value);
        return *this;
    }
    UnitFloat& operator+=(float delta) { return *this = value_ + delta; }
    UnitFloat& operator-=(float delta) { return *this = value_ - delta; }
    operator float() const { return value_; }
    float value() const { return value_; }

    // NaN reads as 0: a value that is no number must not leak into a fill or a volume.
    static float clamp(float value) {
        if (!(value > 0.0f)) return 0.0f;
        return value < 1.0f ? value : 1.0f;
    }

private:
    float value_ = 0.0f;
};

// Read from data as a number and clamped like any other assignment.
template <>
const FieldType* fieldType<UnitFloat>();

}  // namespace engine
