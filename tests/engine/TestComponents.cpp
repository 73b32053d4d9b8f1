// Registration of the engine tests' components.

#include "TestComponents.h"

#include "engine/core/Reflect.h"

using enginetest::Recorder;

// Binds the C++ members to the names used for reflected access. The counter frames and the
// lifecycle hooks are not listed, so a test reads frames directly from a Recorder in C++.
ENGINE_COMPONENT(Recorder, "Recorder") {
    d.field("tag", &Recorder::tag);
    d.field("value", &Recorder::value);
    d.field("amount", &Recorder::amount);
    d.field("word", &Recorder::word);
    d.field("other", &Recorder::other);
    d.field("peer", &Recorder::peer);
    d.field("items", &Recorder::items);
    d.method("Ping", &Recorder::Ping);
    d.method("SetValue", &Recorder::SetValue);
    d.method("SetAmount", &Recorder::SetAmount);
    d.method("SetWord", &Recorder::SetWord);
    d.method("UseMissing", &Recorder::UseMissing);
}
