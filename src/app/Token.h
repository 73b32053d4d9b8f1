#pragma once
// The words of one scenario line, and the values they stand for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct Token {
    std::string text;     // a quoted string without its quotes and escapes
    bool quoted = false;
};

// Splits a line at spaces and tabs; `#` outside quotes ends it. "Quoted strings" take backslash
// escapes for the quote and the backslash. Within [brackets] spaces and quotes stay part of the
// word (selectors such as Door[label="front door"]). Throws std::invalid_argument for an
// unterminated quote or bracket.
std::vector<Token> tokenize(std::string_view line);

// What a word means as a value: a quoted string is a string; otherwise an integer, a decimal,
// true/false, or else the bare word as a string.
nlohmann::json valueOf(const Token& token);
// The same for text that may still carry its quotes ("a \"b\"" or 12 or word).
nlohmann::json valueOf(std::string_view raw);

// The number a word stands for, or nothing when it is not an integer or decimal.
std::optional<double> numberOf(const Token& token);

// A value as the scenario would write it, for messages: strings in quotes, the rest as JSON.
std::string describe(const nlohmann::json& value);

}  // namespace app
