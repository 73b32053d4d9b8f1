// Splitting scenario lines into words and reading values from them.

#include "app/Token.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace app {

namespace {

// Splits a scenario line into tokens and turns their text into JSON values or numbers. A token
// remembers whether it was quoted, which lets valueOf read "12" as text and 12 as a number. Quoted
// text inside brackets stays raw in its token, and the valueOf for raw text unquotes it later with
// the same readQuoted. Unclosed quotes and brackets throw std::invalid_argument, while a bare word
// that is no number simply stays text.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a quoted string starting at line[i] == '"'; leaves i after the closing quote.
std::string readQuoted(std::string_view line, std::size_t& i) {
    std::string out;
    for (++i; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            ++i;
            return out;
        }
        // A backslash escapes only a quote or another backslash; before anything else it is kept,
        // so \n stays two characters.
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) c = line[++i];
        out += c;
    }
    throw std::invalid_argument("a quoted string is not closed");
}

std::optional<long long> integerOf(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view digits = s[0] == '+' ? s.substr(1) : s;
    long long v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole word must be used up, so 12abc is no integer. One too large for long long fails
    // here too, and the callers then try it as a decimal.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return v;
}

std::optional<double> decimalOf(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view digits = s[0] == '+' ? s.substr(1) : s;
    // Only plain decimal forms: from_chars would also take "inf" and "nan", which are words here.
    bool sawDigit = false;
    for (char c : digits) {
        if (c >= '0' && c <= '9') sawDigit = true;
        else if (c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+') return std::nullopt;
    }
    if (!sawDigit) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // 1.2.3 stops at its second dot and 1e999 is out of range, so both remain words.
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        if (line[i] == '"') {
            out.push_back(Token{readQuoted(line, i), true});
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
                throw std::invalid_argument("a quoted string runs into the next word");
            continue;
        }
        Token word;
        int depth = 0;
        // Inside brackets spaces and # belong to the word, so Popup[title="Buy now"].text is one
        // token. Outside them a # ends the word, and the outer loop then drops the rest of the
        // line.
        while (i < line.size() && (depth > 0 || (!isSpace(line[i]) && line[i] != '#'))) {
            char c = line[i];
            if (c == '[') ++depth;
            if (c == ']' && depth > 0) --depth;
            if (c == '"' && depth > 0) {
                // Kept with its quotes and escapes; the selector reads it as a value later.
                std::size_t from = i;
                // Called to move i past the closing quote and to throw if there is none; the
                // unescaped result is not used.
                readQuoted(line, i);
                word.text.append(line.substr(from, i - from));
                continue;
            }
            word.text += c;
            ++i;
        }
        if (depth > 0) throw std::invalid_argument("a [ is not closed in \"" + word.text + "\"");
        out.push_back(std::move(word));
    }
    return out;
}

nlohmann::json valueOf(const Token& token) {
    if (token.quoted) return token.text;
    const std::string& s = token.text;
    if (s == "true") return true;
    if (s == "false") return false;
    // Integers are tried first, so 3 becomes a JSON integer and 3.0 a floating-point number.
    if (auto n = integerOf(s)) return *n;
    if (auto d = decimalOf(s)) return *d;
    return s;
}

nlohmann::json valueOf(std::string_view raw) {
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        std::size_t i = 0;
        std::string text = readQuoted(raw, i);
        // Text such as "a" and "b" begins and ends with a quote, but its first string closes
        // early; it falls through and is kept as a bare word, quotes included.
        if (i == raw.size()) return text;
    }
    return valueOf(Token{std::string(raw), false});
}

std::optional<double> numberOf(const Token& token) {
    if (token.quoted) return std::nullopt;
    if (auto n = integerOf(token.text)) return static_cast<double>(*n);
    return decimalOf(token.text);
}

namespace {

// Single-precision fields widen to doubles such as 0.8999999761581421; messages show them as the
// float they are (0.9).
nlohmann::json tidy(const nlohmann::json& value) {
    if (value.is_number_float()) {
        char text[32];
        // Seven significant digits are about what a float holds. Doubles with more are rounded
        // too, 1234567.89 to 1234568, so the result is for display and not for comparing.
        std::snprintf(text, sizeof text, "%.7g", value.get<double>());
        return std::strtod(text, nullptr);
    }
    if (value.is_array() || value.is_object()) {
        nlohmann::json out = value;
        for (auto& element : out) element = tidy(element);
        return out;
    }
    return value;
}

}  // namespace

std::string describe(const nlohmann::json& value) {
    // Gives compact JSON on one line, with strings in quotes. Invalid UTF-8 is replaced, because
    // dump would otherwise throw while a message is being built.
    return tidy(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
