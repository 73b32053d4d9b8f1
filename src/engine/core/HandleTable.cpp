// The handle table and the process-wide list of tables by world id that handles resolve through.

#include "engine/core/HandleTable.h"

namespace engine {

namespace {

// Tables by world id; an id is never reused. Id 0 stands for the empty handle.
std::vector<HandleTable*>& tablesById() {
    static std::vector<HandleTable*> tables{nullptr};
    return tables;
}

}  // namespace

HandleTable::HandleTable() {
    auto& tables = tablesById();
    worldId_ = static_cast<std::uint32_t>(tables.size());
    tables.push_back(this);
    slots_.push_back(Slot{});  // slot 0 is never handed out
}

HandleTable::~HandleTable() { tablesById()[worldId_] = nullptr; }

RefBase HandleTable::allocate(void* target, bool isObject) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[slot].target = target;
    slots_[slot].isObject = isObject;
    return RefBase{worldId_, slot, slots_[slot].generation};
}

void HandleTable::release(const RefBase& ref) {
    if (ref.world != worldId_ || ref.slot == 0 || ref.slot >= slots_.size()) return;
    Slot& s = slots_[ref.slot];
    if (s.generation != ref.generation) return;
    s.target = nullptr;
    ++s.generation;
    freeSlots_.push_back(ref.slot);
}

void* RefBase::resolve() const {
    if (world == 0) return nullptr;
    auto& tables = tablesById();
    if (world >= tables.size() || !tables[world]) return nullptr;
    return tables[world]->resolve(*this);
}

}  // namespace engine
