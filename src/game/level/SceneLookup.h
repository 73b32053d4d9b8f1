#pragma once
// Lookups of level play that treat a missing component or child as a scene-data error.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneDataError.h"

namespace level {

// The component of type T on `object`; scene data that lacks it ends the current step with an error.
template <class T>
T& componentOn(const engine::Object& object) {
    if (T* found = object.get<T>()) return *found;
    throw engine::SceneDataError(object.path() + " has no " + engine::classOf<T>().name + " component");
}

// The first child of `object` in child order; a childless object is a scene-data error.
inline engine::Object& firstChild(const engine::Object& object) {
    if (object.children().empty()) throw engine::SceneDataError(object.path() + " has no child");
    return *object.children().front();
}

// Child `index` of `object` in child order; an index outside its children is a scene-data error.
inline engine::Object& childAt(const engine::Object& object, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= object.children().size())
        throw engine::SceneDataError(object.path() + " has no child " + std::to_string(index) + " (it has " +
                                     std::to_string(object.children().size()) + ")");
    return *object.children()[static_cast<std::size_t>(index)];
}

}  // namespace level
