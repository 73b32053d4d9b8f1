#pragma once
// Asks a development editor's inspector for a separator line with an optional title above a field.

#include <string>
#include <utility>

class SeparatorAttribute {
public:
    SeparatorAttribute() = default;
    explicit SeparatorAttribute(std::string title) : title_(std::move(title)) {}
    const std::string& title() const { return title_; }

private:
    std::string title_;
};
