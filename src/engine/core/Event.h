#pragma once
// Events on components (a button's click, a slider's change): the bindings that scene data sets and
// the listeners that code adds at run time.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"

namespace engine {

using json = nlohmann::json;

class Component;
class Object;

// A binding set in data: a target object, one of its components by class name, a method and either
// a fixed argument or the value the event carries (a slider's value).
struct Binding {
    Ref<Object> target;
    std::string component;
    std::string method;
    std::shared_ptr<const json> argument;  // absent: none; shared by copies, replaced, never changed
    bool passValue = false;                // pass the event's own value instead
};

class Event {
public:
    Event() = default;
    // A copy (a template's, a cloned object's) takes the data bindings only: listeners were added by
    // code for the original and act on what the original knows.
    Event(const Event& other) : bindings(other.bindings) {}
    Event& operator=(const Event& other) {
        bindings = other.bindings;
        return *this;
    }
    // A move (a list growing) is the same event in a new place and keeps its listeners.
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    std::vector<Binding> bindings;

    using Listener = std::function<void(const json&)>;
    // Listeners added by code at run time; they run after the bindings. One added while the event is
    // being told waits for the next time.
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }
    bool empty() const { return bindings.empty() && listeners_.empty(); }

    // Calls every binding and listener; a failing one writes an error line and the rest still run.
    // `owner` and `name` (the component holding the event and the event's field name) name a
    // failing listener in that line. The value defaults to null.
    void invoke(const Component& owner, std::string_view name) const;
    void invoke(const Component& owner, std::string_view name, const json& value) const;

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
