#pragma once
// Breaks a UI text into the lines that fit its rectangle's width: at its own line breaks, and between
// words where a line would grow wider than the rectangle. A single word wider than the rectangle keeps
// a line of its own and overflows it (a word is never split); the lines that do not fit the height are
// drawn too, past the rectangle's top and bottom, as the text is centred.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `measure` gives the drawn width of a piece of text; a maxWidth of 0 or less breaks only at line breaks.
std::vector<std::string> wrapText(std::string_view text, float maxWidth,
                                  const std::function<float(std::string_view)>& measure);

}  // namespace engine
