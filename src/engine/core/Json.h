#pragma once
// The JSON library under the name the engine uses for it, for code that reads or writes JSON values
// without the reflection table.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;

// The value as an int when it is an integer that fits one, nothing otherwise. The library holds
// integers past 2^63 as unsigned; read as signed, 18446744073709551615 would come back as -1, and
// read straight as an int, 4294967297 would come back as 1.
inline std::optional<int> intOf(const json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    return std::nullopt;
}

// The deepest nesting of arrays and objects in a JSON text the engine reads. The library parses with
// a stack of its own, but copying, printing and comparing a value recurse once a level, and a few
// thousand levels overflow a thread's stack there (sooner under the address sanitizer). Data needs
// far fewer: a scene's objects nest at most 256 deep, two levels each.
constexpr int kJsonDepthLimit = 1024;

// What is wrong when `text` nests arrays and objects deeper than kJsonDepthLimit, with the line and
// column where it does; nothing otherwise (whatever else is wrong is the parser's to say). One cheap
// pass, made before the text is parsed.
std::optional<std::string> jsonNestingFault(std::string_view text);

}  // namespace engine
