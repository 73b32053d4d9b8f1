// The data form of a 0..1 float: a number, clamped into range when read.

#include "engine/core/UnitFloat.h"

#include "engine/core/Reflect.h"

namespace engine {

namespace {

struct UnitFloatType : FieldType {
    std::string name() const override { return "float 0..1"; }
    void read(void* f, const json& v, LoadContext&) const override {
        if (!v.is_number()) throw FieldError("expected a number from 0 to 1, found " + v.dump());
        *static_cast<UnitFloat*>(f) = v.get<float>();
    }
    json write(const void* f) const override { return static_cast<const UnitFloat*>(f)->value(); }
};

}  // namespace

template <>
const FieldType* fieldType<UnitFloat>() {
    static UnitFloatType type;
    return &type;
}

}  // namespace engine
