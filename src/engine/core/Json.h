#pragma once
// The JSON library under the name the engine uses for it, for code that reads or writes JSON values
// without the reflection table.

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;

}  // namespace engine
