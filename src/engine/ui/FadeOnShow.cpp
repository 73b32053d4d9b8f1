// The fade of a shown image: its alpha over time since the showing, sampled once a frame.

#include "engine/ui/FadeOnShow.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

ENGINE_COMPONENT(engine::FadeOnShow, "FadeOnShow") {
    d.field("darkenTime", &engine::FadeOnShow::darkenTime);
    d.field("holdUntil", &engine::FadeOnShow::holdUntil);
    d.field("clearBy", &engine::FadeOnShow::clearBy);
}

namespace engine {

float FadeOnShow::shareAt(double seconds) const {
    const double t = seconds;
    if (t <= 0.0) return darkenTime > 0.0f ? 0.0f : 1.0f;
    if (t < darkenTime) return static_cast<float>(t / darkenTime);
    if (t <= holdUntil) return 1.0f;
    if (t >= clearBy) return 0.0f;
    return static_cast<float>((clearBy - t) / (clearBy - holdUntil));
}

void FadeOnShow::onCreate() {
    if (const Image* image = object().get<Image>()) opaque_ = image->color.a;
}

void FadeOnShow::onEnable() {
    setShare(shareAt(0.0));
    startRoutine(fade(), "fade");
}

void FadeOnShow::onDisable() { setShare(1.0f); }

void FadeOnShow::setShare(float share) {
    if (Image* image = object().get<Image>()) image->color.a = opaque_ * share;
}

Routine FadeOnShow::fade() {
    // Scaled time since the showing: a paused game holds the fade where it is.
    const double shownAt = world().time().sinceStart;
    for (;;) {
        co_await nextFrame();
        const double since = world().time().sinceStart - shownAt;
        setShare(shareAt(since));
        if (since >= std::max({darkenTime, holdUntil, clearBy})) co_return;
    }
}

}  // namespace engine
