#pragma once
// The empty stand-in for an asset that cannot be read: one broken file must not keep a scene from loading.

#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Runs `read` (which throws a message naming the file when it cannot), or logs one error line naming
// the asset and hands back an asset of kind A that holds nothing but its path: a silent clip, an
// empty image.
template <class A, class Read>
std::shared_ptr<const A> readOrStandIn(const std::string& path, Read read) {
    try {
        return read();
    } catch (const std::exception& e) {
        log::error(std::string(A::kindName) + " \"" + path + "\" could not be loaded (" + e.what() +
                   "); an empty one takes its place");
        auto empty = std::make_shared<A>();
        empty->path = path;
        return empty;
    }
}

}  // namespace engine
