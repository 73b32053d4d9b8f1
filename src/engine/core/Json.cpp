// The nesting bound of JSON texts the engine reads.

#include "engine/core/Json.h"

#include <algorithm>

namespace engine {

// Brackets inside strings are skipped, so only real nesting counts.
std::optional<std::string> jsonNestingFault(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly 1024 open levels pass; the bracket that opens level 1025 is reported.
            if (++depth > kJsonDepthLimit) {
                const std::string_view before = text.substr(0, i);
                const std::size_t lineStart = before.rfind('\n');
                const auto line = std::count(before.begin(), before.end(), '\n') + 1;
                // Counted in bytes from 1: with the last newline at 9 and the bracket at 12, the
                // line starts at 10 and the column is 3.
                const std::size_t column = i - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
                return "arrays and objects nested deeper than " + std::to_string(kJsonDepthLimit) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(column);
            }
        } else if (c == ']' || c == '}') {
            // Stray closers stop at zero; a negative depth would let later openers nest past the
            // limit unnoticed.
            if (depth > 0) --depth;
        }
    }
    return std::nullopt;
}

}  // namespace engine
