// Splitting scenario lines into words and reading values from them.
#include "engine/core/Json.h"

#include "engine/core/Json.h"
#include "app/Token.h"
#include "engine/core/Json.h"

#include "engine/core/Json.h"
#include <charconv>
#include "engine/core/Json.h"
#include <cmath>
#include "engine/core/Json.h"
#include <cstdio>
#include "engine/core/Json.h"
#include <cstdlib>
#include "engine/core/Json.h"
#include <stdexcept>
#include "engine/core/Json.h"

#include "engine/core/Json.h"
namespace app {
#include "engine/core/Json.h"

#include "engine/core/Json.h"
namespace {
#include "engine/core/Json.h"

#include "engine/core/Json.h"
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
#include "engine/core/Json.h"

#include "engine/core/Json.h"
// Reads a quoted string starting at line[i] == '"'; leaves i after the closing quote.
#include "engine/core/Json.h"
std::string readQuoted(std::string_view line, std::size_t& i) {
#include "engine/core/Json.h"
    std::string out;
#include "engine/core/Json.h"
    for (++i; i < line.size(); ++i) {
#include "engine/core/Json.h"
        char c = line[i];
#include "engine/core/Json.h"
        if (c == '"') {
#include "engine/core/Json.h"
            ++i;
#include "engine/core/Json.h"
            return out;
#include "engine/core/Json.h"
        }
#include "engine/core/Json.h"
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) c = line[++i];
#include "engine/core/Json.h"
        out += c;
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    throw std::invalid_argument("a quoted string is not closed");
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::optional<long long> integerOf(std::string_view s) {
#include "engine/core/Json.h"
    if (s.empty()) return std::nullopt;
#include "engine/core/Json.h"
    std::string_view digits = s[0] == '+' ? s.substr(1) : s;
#include "engine/core/Json.h"
    long long v = 0;
#include "engine/core/Json.h"
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
#include "engine/core/Json.h"
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
#include "engine/core/Json.h"
    return v;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::optional<double> decimalOf(std::string_view s) {
#include "engine/core/Json.h"
    if (s.empty()) return std::nullopt;
#include "engine/core/Json.h"
    std::string_view digits = s[0] == '+' ? s.substr(1) : s;
#include "engine/core/Json.h"
    // Only plain decimal forms: from_chars would also take "inf" and "nan", which are words here.
#include "engine/core/Json.h"
    bool sawDigit = false;
#include "engine/core/Json.h"
    for (char c : digits) {
#include "engine/core/Json.h"
        if (c >= '0' && c <= '9') sawDigit = true;
#include "engine/core/Json.h"
        else if (c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+') return std::nullopt;
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    if (!sawDigit) return std::nullopt;
#include "engine/core/Json.h"
    double v = 0;
#include "engine/core/Json.h"
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
#include "engine/core/Json.h"
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) return std::nullopt;
#include "engine/core/Json.h"
    return v;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
}  // namespace
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::vector<Token> tokenize(std::string_view line) {
#include "engine/core/Json.h"
    std::vector<Token> out;
#include "engine/core/Json.h"
    std::size_t i = 0;
#include "engine/core/Json.h"
    while (i < line.size()) {
#include "engine/core/Json.h"
        if (isSpace(line[i])) {
#include "engine/core/Json.h"
            ++i;
#include "engine/core/Json.h"
            continue;
#include "engine/core/Json.h"
        }
#include "engine/core/Json.h"
        if (line[i] == '#') break;
#include "engine/core/Json.h"
        if (line[i] == '"') {
#include "engine/core/Json.h"
            out.push_back(Token{readQuoted(line, i), true});
#include "engine/core/Json.h"
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
#include "engine/core/Json.h"
                throw std::invalid_argument("a quoted string runs into the next word");
#include "engine/core/Json.h"
            continue;
#include "engine/core/Json.h"
        }
#include "engine/core/Json.h"
        Token word;
#include "engine/core/Json.h"
        int depth = 0;
#include "engine/core/Json.h"
        while (i < line.size() && (depth > 0 || (!isSpace(line[i]) && line[i] != '#'))) {
#include "engine/core/Json.h"
            char c = line[i];
#include "engine/core/Json.h"
            if (c == '[') ++depth;
#include "engine/core/Json.h"
            if (c == ']' && depth > 0) --depth;
#include "engine/core/Json.h"
            if (c == '"' && depth > 0) {
#include "engine/core/Json.h"
                // Kept with its quotes and escapes; the selector reads it as a value later.
#include "engine/core/Json.h"
                std::size_t from = i;
#include "engine/core/Json.h"
                readQuoted(line, i);
#include "engine/core/Json.h"
                word.text.append(line.substr(from, i - from));
#include "engine/core/Json.h"
                continue;
#include "engine/core/Json.h"
            }
#include "engine/core/Json.h"
            word.text += c;
#include "engine/core/Json.h"
            ++i;
#include "engine/core/Json.h"
        }
#include "engine/core/Json.h"
        if (depth > 0) throw std::invalid_argument("a [ is not closed in \"" + word.text + "\"");
#include "engine/core/Json.h"
        out.push_back(std::move(word));
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    return out;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
nlohmann::json valueOf(const Token& token) {
#include "engine/core/Json.h"
    if (token.quoted) return token.text;
#include "engine/core/Json.h"
    const std::string& s = token.text;
#include "engine/core/Json.h"
    if (s == "true") return true;
#include "engine/core/Json.h"
    if (s == "false") return false;
#include "engine/core/Json.h"
    if (auto n = integerOf(s)) return *n;
#include "engine/core/Json.h"
    if (auto d = decimalOf(s)) return *d;
#include "engine/core/Json.h"
    return s;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
nlohmann::json valueOf(std::string_view raw) {
#include "engine/core/Json.h"
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
#include "engine/core/Json.h"
        std::size_t i = 0;
#include "engine/core/Json.h"
        std::string text = readQuoted(raw, i);
#include "engine/core/Json.h"
        if (i == raw.size()) return text;
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    return valueOf(Token{std::string(raw), false});
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::optional<double> numberOf(const Token& token) {
#include "engine/core/Json.h"
    if (token.quoted) return std::nullopt;
#include "engine/core/Json.h"
    if (auto n = integerOf(token.text)) return static_cast<double>(*n);
#include "engine/core/Json.h"
    return decimalOf(token.text);
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
namespace {
#include "engine/core/Json.h"

#include "engine/core/Json.h"
// Single-precision fields widen to doubles such as 0.8999999761581421; messages show them as the
#include "engine/core/Json.h"
// float they are (0.9).
#include "engine/core/Json.h"
nlohmann::json tidy(const nlohmann::json& value) {
#include "engine/core/Json.h"
    if (value.is_number_float()) {
#include "engine/core/Json.h"
        char text[32];
#include "engine/core/Json.h"
        std::snprintf(text, sizeof text, "%.7g", value.get<double>());
#include "engine/core/Json.h"
        return std::strtod(text, nullptr);
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    if (value.is_array() || value.is_object()) {
#include "engine/core/Json.h"
        nlohmann::json out = value;
#include "engine/core/Json.h"
        for (auto& element : out) element = tidy(element);
#include "engine/core/Json.h"
        return out;
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    return value;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
}  // namespace
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::string describe(const nlohmann::json& value) {
#include "engine/core/Json.h"
    return tidy(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
}  // namespace app
#include "engine/core/Json.h"
