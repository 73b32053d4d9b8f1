// Greedy word wrapping of UI texts.

#include "engine/render/gl/TextLayout.h"

namespace engine {

// Each paragraph gives at least one line, so the result is never empty: "a\n\nb" gives "a", "" and
// "b", and an empty text gives one empty line.
std::vector<std::string> wrapText(std::string_view text, float maxWidth,
                                  const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        std::string line;
        std::size_t at = 0;
        // `<=` gives an empty paragraph, or the end after a trailing space, one more pass with an
        // empty word.
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            if (space == std::string_view::npos) space = paragraph.size();
            const std::string_view word = paragraph.substr(at, space - at);
            // The first word is taken unmeasured, which is how one wider than maxWidth gets its
            // own line.
            if (line.empty()) {
                line = word;
            } else {
                std::string longer = line + ' ' + std::string(word);
                if (maxWidth > 0.0f && measure(longer) > maxWidth) {
                    // The moved-from line is given a new value at once, before anything reads it.
                    lines.push_back(std::move(line));
                    line = word;
                } else {
                    line = std::move(longer);
                }
            }
            at = space + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
