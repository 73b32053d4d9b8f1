// Telling an event: its bindings by name, then its listeners, each behind the error boundary.

#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

void Event::invoke(const Component& owner, std::string_view name) const { invoke(owner, name, nullptr); }

void Event::invoke(const Component& owner, std::string_view name, const json& value) const {
    // Snapshots: a binding or listener may add listeners (which must not reallocate the list being
    // walked, and wait for the next time) or clear them (the running one must stay alive).
    const std::vector<Binding> bound = bindings;
    const std::vector<Listener> listeners = listeners_;
    for (const Binding& b : bound) {
        Object* target = b.target.get();
        if (!target) {
            log::error("binding " + b.component + "." + b.method + ": its target is missing");
            continue;
        }
        Component* c = target->getByClass(b.component);
        if (!c) {
            log::error("binding " + target->path() + " " + b.component + "." + b.method + ": no such component");
            continue;
        }
        std::vector<json> args;
        if (b.passValue)
            args.push_back(value);
        else if (b.argument)
            args.push_back(*b.argument);
        callByName(*c, b.method, args);
    }
    if (listeners.empty()) return;
    const std::string member = std::string(name) + " listener";
    for (const Listener& listener : listeners) guardedCall(&owner, member, [&] { listener(value); });
}

}  // namespace engine
