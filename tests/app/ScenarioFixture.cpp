// The runner tests' probe components, their registration, and the scene files they play on.

#include "ScenarioFixture.h"

#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Character.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/TouchInput.h"
#include "services/Analytics.h"

namespace apptest {

// Provides small components that let scenario scripts act on the engine and see what it did, and
// the temporary game they are played in. The ENGINE_ blocks register each type and member under a
// text name; the scene JSON below and the scripts use those names, so the strings on both sides
// must agree. GameFolder writes the build list and two scenes to a fresh folder when made and
// deletes the folder when destroyed. Probe copies input state into its fields every frame, where a
// script can look at it.
void Probe::onFrame() {
    jumping = world().service<engine::TouchInput>().held("Jump");
    horizontal = world().service<engine::TouchInput>().axis("Horizontal");
}

// First holds three probes, but only the one whose word is "root" logs, so three probes do not
// give three lines for one pause.
void Probe::onAppPause(bool paused) {
    if (word == "root") engine::log::info(paused ? "probe heard pause" : "probe heard resume");
}

void Probe::Say(std::string text) { engine::log::info("probe says " + text); }

void Probe::Fire() { services::Analytics::instance().logEvent("fired", {{"count", count}, {"word", word}}); }

void Probe::CountVisit() { engine::prefs().writeInt("visits", engine::prefs().readInt("visits") + 1); }

void Probe::Hide() { object().setOwnActive(false); }

void Probe::Quit() { world().service<engine::AppServices>().quit(); }

void Probe::Shout(std::string text) { engine::log::info("shout " + text); }

// Adds up frame times and rings in the first frame where the sum reaches the delay: with 2.0 s and
// frames of 0.02 s, after about 100 frames. The rang flag keeps it to one ring, since elapsed goes
// on growing; clearing only the flag would ring again in the next frame.
void Timer::onFrame() {
    elapsed += static_cast<float>(world().time().frameTime);
    if (!rang && elapsed >= delay) {
        rang = true;
        engine::log::info("timer rang");
        services::Analytics::instance().logEvent("timer_rang");
        if (quits) world().service<engine::AppServices>().quit();
    }
}

// Relies on a Character on the same object, as the Walker object in First has. Each call makes one
// move along x.
void Walker::Step(float x) { object().get<engine::Character>()->move(glm::vec3(x, 0.0f, 0.0f)); }

ENGINE_ENUM(Mood, "ScnMood", {{"Calm", 0}, {"Scared", 1}});

// A plain record, not a component: it exists only as an entry in a probe's popups list. An entry
// may leave a key out, as Child's does with "panel".
ENGINE_RECORD(Popup, "ScnPopup") {
    d.field("panel", &Popup::panel);
    d.field("weight", &Popup::weight);
}

// The strings are what scripts and scenes refer to, as in "call ScnProbe.CountVisit" or the
// onClick entries for Bump. A C++ member can be renamed freely, but changing its string breaks
// those users.
ENGINE_COMPONENT(Probe, "ScnProbe") {
    d.field("word", &Probe::word);
    d.field("count", &Probe::count);
    d.field("amount", &Probe::amount);
    d.field("mood", &Probe::mood);
    d.field("jumping", &Probe::jumping);
    d.field("horizontal", &Probe::horizontal);
    d.field("target", &Probe::target);
    d.field("timer", &Probe::timer);
    d.field("items", &Probe::items);
    d.field("popups", &Probe::popups);
    d.method("Bump", &Probe::Bump);
    d.method("Add", &Probe::Add);
    d.method("SetAmount", &Probe::SetAmount);
    d.method("Say", &Probe::Say);
    d.method("Fire", &Probe::Fire);
    d.method("CountVisit", &Probe::CountVisit);
    d.method("Hide", &Probe::Hide);
    d.method("Aim", &Probe::Aim);
    d.method("SetMood", &Probe::SetMood);
    d.method("Quit", &Probe::Quit);
    // Shout is a static member, hence an ordinary function pointer that needs no probe to be
    // called on.
    d.staticMethod("Shout", &Probe::Shout);
}

ENGINE_COMPONENT(Timer, "ScnTimer") {
    d.field("delay", &Timer::delay);
    d.field("rang", &Timer::rang);
    d.field("quits", &Timer::quits);
}

ENGINE_COMPONENT(Walker, "ScnWalker") { d.method("Step", &Walker::Step); }

namespace {

// The order matters: a launch that names no scene opens the first entry, and the runner tests
// count on that being First.
const char* kBuild = R"({"scenes": [{"name": "First", "file": "scenes/First.json"},
                                     {"name": "Second", "file": "scenes/Second.json"}]})";

// Go and Locked both call Bump on Root, so a click that wrongly got through the disabled button
// would act on the same probe. Hidden and Off start inactive, for selectors that must deal with
// such objects. The runner tests rely on this scene having a ScnProbe.
const char* kFirst = R"({"objects": [
  {"name": "Root",
   "components": [{"type": "ScnProbe", "word": "root", "target": "/Root/Child", "timer": "/Clock",
                   "items": ["/Root/Child", "/Root/Hidden"],
                   "popups": [{"panel": "/Root/Hidden", "weight": 2}]}],
   "children": [
     {"name": "Child", "position": [1, 2, 3], "components": [{"type": "ScnProbe", "word": "child", "count": 5,
                                                              "popups": [{"weight": 7}]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "ScnProbe", "word": "hidden"}]}
   ]},
  {"name": "Clock", "components": [{"type": "ScnTimer", "delay": 2.0}]},
  {"name": "Canvas", "children": [
     {"name": "Label", "components": [{"type": "Text", "text": "Hello"}]},
     {"name": "Go", "components": [{"type": "Button",
        "onClick": [{"target": "/Root", "component": "ScnProbe", "method": "Bump"}]}]},
     {"name": "Locked", "components": [{"type": "Button", "interactable": false,
        "onClick": [{"target": "/Root", "component": "ScnProbe", "method": "Bump"}]}]},
     {"name": "Off", "active": false, "components": [{"type": "Button"}]},
     {"name": "Volume", "components": [{"type": "Slider",
        "onValueChanged": [{"target": "/Root", "component": "ScnProbe", "method": "SetAmount", "value": true}]}]}
  ]},
  {"name": "Walker", "components": [{"type": "Character"}, {"type": "ScnWalker"}]}
]})";

const char* kSecond = R"({"objects": [
  {"name": "Other", "components": [{"type": "ScnProbe", "word": "second"}]}
]})";

}  // namespace

GameFolder::GameFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must end with them and be a
    // writable string. The finished name is then taken as the root.
    std::string pattern = (std::filesystem::temp_directory_path() / "scenario-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    // The folders have to exist before the writes below, since opening a file for output does not
    // create its parents.
    std::filesystem::create_directories(data() / "scenes");
    std::filesystem::create_directories(save());
    write("data/build.json", kBuild);
    write("data/scenes/First.json", kFirst);
    write("data/scenes/Second.json", kSecond);
}

// Uses the form of remove_all that reports through an error code, because an exception leaving a
// destructor would end the whole test program. A folder that cannot be removed is left behind.
GameFolder::~GameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

// The name is relative to the root and its parent folder must already exist; an existing file is
// replaced. The stream is a temporary, closed at the end of its statement, so the text is written
// out before the path is returned.
std::filesystem::path GameFolder::write(const std::string& name, const std::string& text) const {
    std::filesystem::path p = root_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

}  // namespace apptest
