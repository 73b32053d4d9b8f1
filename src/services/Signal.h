#pragma once
// An event of a simulated service: handlers added from any thread, called in the order added.

#include <functional>
#include <mutex>
#include <vector>

namespace services {

template <class... A>
class Signal {
public:
    void add(std::function<void(A...)> handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    // Calls a copy of the list, so a handler may add another (it hears the next emit).
    void emit(A... args) const {
        std::vector<std::function<void(A...)>> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const auto& h : handlers) h(args...);
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void(A...)>> handlers_;
};

}  // namespace services
