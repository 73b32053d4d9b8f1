#pragma once
// Asks a development editor's inspector for a button, of a width, that calls a method by its name.

#include <string>
#include <utility>

class InspectorButtonAttribute {
public:
    static constexpr float kDefaultButtonWidth = 150.0f;

    explicit InspectorButtonAttribute(std::string methodName) : MethodName_(std::move(methodName)) {}
    const std::string& MethodName() const { return MethodName_; }
    float ButtonWidth() const { return _buttonWidth; }
    void setButtonWidth(float width) { _buttonWidth = width; }

private:
    std::string MethodName_;
    float _buttonWidth = kDefaultButtonWidth;
};
