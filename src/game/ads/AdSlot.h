#pragma once
// One ad held by the ads manager, written on the ad network's thread and read on the main thread:
// the reference is published whole (an atomic shared pointer), so neither side sees a torn value.

#include <atomic>
#include <memory>

template <class T>
class AdSlot {
public:
    std::shared_ptr<T> get() const { return ad_.load(); }
    void set(std::shared_ptr<T> ad) { ad_.store(std::move(ad)); }
    void reset() { ad_.store(nullptr); }
    explicit operator bool() const { return get() != nullptr; }
    // Destroys the held ad, if any, and empties the slot.
    void destroyAndReset() {
        if (auto ad = ad_.exchange(nullptr)) ad->destroy();
    }

private:
    std::atomic<std::shared_ptr<T>> ad_;
};
