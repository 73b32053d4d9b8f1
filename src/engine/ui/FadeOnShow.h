#pragma once
// A fade for a full-screen image (a black panel between two views): each time its object is shown,
// the image darkens from clear to its own colour, holds it, and clears again, in scaled time, so a
// view that changes behind it while it is opaque appears through it afterwards. The object stays
// shown; only the image's alpha moves.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class FadeOnShow : public Component {
public:
    float darkenTime = 0.4f;  // seconds from clear to opaque
    float holdUntil = 0.6f;   // opaque until this many seconds after showing
    float clearBy = 1.0f;     // clear again by this many seconds after showing

    // The image's alpha share at `seconds` after showing: 0 at 0, rising in a straight line to 1 at
    // darkenTime, 1 until holdUntil, falling in a straight line to 0 at clearBy, and 0 after.
    float shareAt(double seconds) const;

    void onCreate() override;   // takes the image's alpha as the opaque one
    void onEnable() override;   // starts the fade from clear
    void onDisable() override;  // leaves the image opaque, as data has it, for the next showing

private:
    Routine fade();
    void setShare(float share);
    float opaque_ = 1.0f;
};

}  // namespace engine
