// The UI drawing's layout rules: nested clip rectangles, and texts broken into lines that fit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/ClipRect.h"
#include "engine/render/gl/TextLayout.h"

using engine::ClipRect;

namespace {

TEST(UiLayoutTest, ClipsIntersectAndTheirPixelsNeverGoNegative) {
    struct Case {
        const char* what;
        ClipRect a, b;
        // Holds x, y, width and height, not two corners: the overlap from (40, 10) to (100, 30) is
        // written 40, 10, 60, 20.
        glm::ivec4 pixels;
        bool empty;
    };
    // Rectangles that lie apart on x give a left edge of 150 and a right edge of 100, so the width
    // stops at 0 instead of -50; the height stays 100 and the clip still counts as empty.
    const std::vector<Case> cases = {
        {"overlapping", {{0, 0}, {100, 50}}, {{40, 10}, {200, 30}}, {40, 10, 60, 20}, false},
        {"one inside the other", {{0, 0}, {1280, 720}}, {{100, 100}, {300, 200}}, {100, 100, 200, 100}, false},
        {"apart", {{0, 0}, {100, 100}}, {{150, 0}, {250, 100}}, {150, 0, 0, 100}, true},
        {"edge to edge", {{0, 0}, {100, 100}}, {{100, 0}, {200, 100}}, {100, 0, 0, 100}, true},
        {"half pixels round to the pixels whose centres lie inside", {{0.4f, 0.6f}, {10.4f, 10.6f}},
         {{0, 0}, {1280, 720}}, {0, 1, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nesting order must not matter, so both directions are held to the same result.
        for (const ClipRect& both : {c.a.intersect(c.b), c.b.intersect(c.a)}) {
            EXPECT_EQ(both.pixels(), c.pixels);
            EXPECT_EQ(both.empty(), c.empty);
        }
    }
    // Three nested views: the innermost clip is the part all three cover.
    const ClipRect nested = ClipRect{{0, 0}, {500, 500}}.intersect({{100, 0}, {600, 300}}).intersect({{0, 200}, {150, 900}});
    EXPECT_EQ(nested.pixels(), glm::ivec4(100, 200, 50, 100));
}

TEST(UiLayoutTest, TextsBreakBetweenWordsToFitTheirWidth) {
    // Ten units a character: a width of 110 just holds the eleven characters of "exactly ten", so
    // a line as wide as its limit still fits.
    auto tenEach = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At width 90 "three four" would need 100 and breaks. A word wider than the limit stays whole
    // on a line of its own, and an empty text still gives one line.
    const std::vector<Case> cases = {
        {"fits on one", 200, {"fits on one"}},
        {"exactly ten", 110, {"exactly ten"}},
        {"one two three four", 90, {"one two", "three", "four"}},
        {"a unbreakableword here", 60, {"a", "unbreakableword", "here"}},
        {"own\nbreaks stay", 1000, {"own", "breaks stay"}},
        {"no width wraps nothing", 0, {"no width wraps nothing"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::wrapText(c.text, c.width, tenEach), c.lines);
    }
}

}  // namespace
