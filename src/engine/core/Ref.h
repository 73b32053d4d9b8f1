#pragma once
// Weak handles to objects and components: a handle whose target is gone reads as absent.

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/SceneDataError.h"

namespace engine {

class Object;
class Component;
class World;

// A slot in a world's handle table and the generation it had when the handle was taken. A reused slot
// has a new generation, so an old handle never reaches the new occupant.
struct RefBase {
    std::uint32_t world = 0;  // 0: empty
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    // The live target (an Object* or a Component*), or nullptr when absent.
    void* resolve() const;
    bool empty() const { return world == 0; }
    bool operator==(const RefBase&) const = default;
};

[[noreturn]] void throwAbsent(const char* what);
RefBase handleOf(const Object* object);
RefBase handleOf(const Component* component);

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? handleOf(target) : RefBase{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* get() const {
        void* p = resolve();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Object>)
            return static_cast<Object*>(p);
        else
            return static_cast<T*>(static_cast<Component*>(p));
    }
    explicit operator bool() const { return get() != nullptr; }
    // Using an absent reference is a scene-data error.
    T* operator->() const {
        T* p = get();
        if (!p) throwAbsent("a missing reference was used");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return RefBase::operator==(o); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace engine
