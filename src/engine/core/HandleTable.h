#pragma once
// A world's handle table: slots with generations, so a handle to something gone reads as absent.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HandleTable {
public:
    // Takes a world id that is never reused, so a handle into a table that is gone finds nothing.
    HandleTable();
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    std::uint32_t worldId() const { return worldId_; }
    // `isObject`: the target is an Object, else a Component.
    RefBase allocate(void* target, bool isObject);
    // Every old handle to the slot reads as absent from now on; the slot is reused.
    void release(const RefBase& ref);
    void* resolve(const RefBase& ref) const {
        if (ref.world != worldId_ || ref.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[ref.slot];
        return s.generation == ref.generation ? s.target : nullptr;
    }
    // Whether a live handle's target is an Object (false for a component or an absent target).
    bool isObject(const RefBase& ref) const { return resolve(ref) && slots_[ref.slot].isObject; }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
        bool isObject = false;
    };
    std::uint32_t worldId_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace engine
