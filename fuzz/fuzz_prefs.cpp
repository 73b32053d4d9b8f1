// Fuzzes the preference store's file parser: any text is either a whole store or moved aside, and a
// store that was read writes a text that reads back to the same values and writes the same again.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

// Holds one text and records whether the store found it unreadable.
class TextBackend final : public engine::PrefsBackend {
public:
    explicit TextBackend(std::string text, bool* movedAside) : text_(std::move(text)), movedAside_(movedAside) {}
    std::optional<std::string> read() override { return text_; }
    bool write(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string moveAside() override {
        *movedAside_ = true;
        text_.reset();
        return "aside";
    }

private:
    std::optional<std::string> text_;
    bool* movedAside_;
};

bool sameValue(const engine::Prefs::Value& a, const engine::Prefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "prefs round trip: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::setEnabled(false);
    bool aside = false;
    engine::Prefs first(std::make_unique<TextBackend>(std::string(reinterpret_cast<const char*>(data), size), &aside));
    if (aside) {
        if (first.size() != 0) finding("an unreadable store kept values");
        return 0;
    }
    const std::string written = first.serialize();
    bool asideAgain = false;
    engine::Prefs second(std::make_unique<TextBackend>(written, &asideAgain));
    if (asideAgain) finding("the written text does not read back");
    if (second.keys() != first.keys()) finding("the keys changed");
    for (const std::string& key : first.keys())
        if (!sameValue(*first.value(key), *second.value(key))) finding("a value changed");
    if (second.serialize() != written) finding("the text changed on the second write");
    return 0;
}
