// The scenario language's commands and expectations, run against one world and its store.

#include "app/Scenario.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "app/Selector.h"
#include "app/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectArea.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneBuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"
#include "engine/physics/Character.h"
#include "services/AdSimulation.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/TouchInput.h"
#include "services/Analytics.h"

namespace app {

namespace {

using engine::json;

std::string quote(const std::string& text) { return describe(json(text)); }

// The line as the FAIL message shows it: its words, quoted ones in quotes again.
std::string commandText(const std::vector<Token>& words) {
    std::string out;
    for (const Token& w : words) {
        if (!out.empty()) out += ' ';
        out += w.quoted ? quote(w.text) : w.text;
    }
    return out;
}

std::string trim(std::string_view s) {
    std::size_t from = s.find_first_not_of(" \t\r");
    if (from == std::string_view::npos) return {};
    std::size_t to = s.find_last_not_of(" \t\r");
    return std::string(s.substr(from, to - from + 1));
}

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool close(double a, double b) { return std::fabs(a - b) <= 1e-4; }

// Resolves reference values written in `set` lines: a selector or "Scene:/Path"; the word null
// clears the reference. Assets are named by their path under data/, as in scene files.
class ScenarioContext : public engine::LoadContext {
public:
    explicit ScenarioContext(engine::World& world) : world_(world) {}

    engine::Object* resolveObject(const json& value) override {
        if (value.is_null() || (value.is_string() && value.get<std::string>() == "null")) return nullptr;
        if (!value.is_string()) throw engine::FieldError("expected a selector, found " + value.dump());
        std::string found;
        engine::Object* o = nullptr;
        try {
            o = Selector::parse(value.get<std::string>()).object(world_, found);
        } catch (const SelectorError& e) {
            throw engine::FieldError(e.what());
        }
        if (!o) throw engine::FieldError("found nothing: " + found);
        return o;
    }

    std::shared_ptr<const void> loadAsset(std::type_index type, const std::string& path, AssetLoader load) override {
        return engine::loadDataAsset(world_, type, path, load);
    }

private:
    engine::World& world_;
};

std::string describePref(const engine::Prefs::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + number(*f);
    return "string " + quote(std::get<std::string>(v));
}

}  // namespace

// --- running --------------------------------------------------------------------------------------

Scenario::Scenario(ScenarioOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {
    wallClock_ = options_.clock;
    logCapture_ = std::make_unique<engine::LogCapture>();
    if (!options_.quiet) {
        timeline_ = std::make_unique<Timeline>([this](const std::string& line) { print(line); });
        services::AdSimulation::instance().setObserver(
            [timeline = timeline_.get()](const services::AdSimulation::Entry& e) { timeline->adEntry(e); });
    }
    engine::log::setEcho([this](const engine::LogLine& line) {
        if (timeline_) timeline_->logLine(line);
        std::lock_guard lock(linesMutex_);
        linesSinceMark_.push_back(line.text);
    });
    prefs_ = engine::Prefs::inFolder(options_.saveDir);
    services::Analytics::instance().setFile(options_.saveDir / "analytics.jsonl");
    eventMark_ = services::Analytics::instance().size();
    applyAdsTable();
}

Scenario::~Scenario() {
    // The app quits: its store is written, as it is when a player leaves the game.
    if (world_) prefs_->save();
    world_.reset();
    // The world's ad networks are gone with it: nothing records any more.
    if (timeline_) services::AdSimulation::instance().setObserver(nullptr);
    services::Analytics::instance().setFile({});
    prefs_.reset();
    logCapture_.reset();
}

void Scenario::print(const std::string& line) {
    std::lock_guard lock(outMutex_);
    out_ << line << '\n';
    out_.flush();
}

void Scenario::printResult(const std::string& line) {
    if (timeline_) timeline_->flushEvents();
    print(line);
}

void Scenario::fail(std::string found) { throw Failure{std::move(found)}; }

int Scenario::run(std::string_view text) {
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::string prefix = "FAIL " + std::to_string(lineNumber) + ": ";
        Words words;
        try {
            words = tokenize(line);
        } catch (const std::invalid_argument& e) {
            printResult(prefix + trim(line) + ": " + e.what());
            return 1;
        }
        if (words.empty()) continue;
        const std::string command = commandText(words);
        try {
            if (timeline_) timeline_->command(command);
            execute(words);
            // What the line did without a frame (a click, a call) shows at once.
            if (timeline_ && world_) timeline_->look(*world_);
            if (world_ && world_->service<engine::AppServices>().quitRequested()) throw AppQuit{};
            continue;
        } catch (const AppQuit&) {
            // The game quit: its store is written now, and the run ends here as it would at the last
            // line (the app itself ends with the scenario).
            prefs_->save();
            printResult("the app quit at line " + std::to_string(lineNumber) + "; the lines after it are not run");
            break;
        } catch (const Failure& f) {
            printResult(prefix + command + ": " + f.found);
        } catch (const std::exception& e) {
            // Bad selectors and values, and anything else a command could not do.
            printResult(prefix + command + ": " + e.what());
        }
        return 1;
    }
    printResult("ok: " + std::to_string(expects_) + " expects");
    return 0;
}

const std::map<std::string, Scenario::Command, std::less<>>& Scenario::commands() {
    static const std::map<std::string, Command, std::less<>> table{
        {"set-pref", {&Scenario::cmdSetPref, 3, 3, "set-pref int|float|string KEY VALUE"}},
        {"delete-pref", {&Scenario::cmdDeletePref, 1, 1, "delete-pref KEY"}},
        {"launch", {&Scenario::cmdLaunch, 0, 1, "launch [SCENE]"}},
        {"restart", {&Scenario::cmdRestart, 0, 0, "restart"}},
        {"run", {&Scenario::cmdRun, 1, 1, "run SECONDS"}},
        {"frames", {&Scenario::cmdFrames, 1, 1, "frames N"}},
        {"call", {&Scenario::cmdCall, 1, 16, "call Type.Method [ARG...]"}},
        {"set", {&Scenario::cmdSet, 2, 2, "set Type.field VALUE"}},
        {"click", {&Scenario::cmdClick, 1, 1, "click SELECTOR"}},
        {"tap", {&Scenario::cmdTap, 1, 1, "tap SELECTOR"}},
        {"slide", {&Scenario::cmdSlide, 2, 2, "slide SELECTOR VALUE"}},
        {"drag", {&Scenario::cmdDrag, 3, 3, "drag SELECTOR DX DY"}},
        {"press", {&Scenario::cmdPress, 1, 1, "press NAME"}},
        {"release", {&Scenario::cmdRelease, 1, 1, "release NAME"}},
        {"axis", {&Scenario::cmdAxis, 2, 2, "axis NAME VALUE"}},
        {"place", {&Scenario::cmdPlace, 3, 4, "place SELECTOR X Y Z | place SELECTOR at SELECTOR"}},
        {"pause", {&Scenario::cmdPause, 0, 0, "pause"}},
        {"resume", {&Scenario::cmdResume, 0, 0, "resume"}},
        {"clock", {&Scenario::cmdClock, 1, 1, "clock HOURS"}},
        {"timescale", {&Scenario::cmdTimescale, 1, 1, "timescale VALUE"}},
        {"expect", {&Scenario::cmdExpect, 1, 4, "expect CONDITION"}},
        {"until", {&Scenario::cmdUntil, 1, 6, "until CONDITION [within SECONDS]"}},
        {"mark", {&Scenario::cmdMark, 0, 0, "mark"}},
        {"dump", {&Scenario::cmdDump, 0, 0, "dump"}},
        {"screenshot", {&Scenario::cmdScreenshot, 1, 1, "screenshot FILE"}},
        {"where", {&Scenario::cmdWhere, 1, 1, "where SELECTOR"}},
        {"ads", {&Scenario::cmdAds, 3, 7, "ads first|second FORMAT fill|nofill [latency=S] [show=complete|skip|fail] [duration=S] [close=viewer|person]"}},
        {"load", {&Scenario::cmdLoad, 1, 1, "load NAME"}},
    };
    return table;
}

void Scenario::execute(const Words& words) {
    const auto& table = commands();
    auto it = words[0].quoted ? table.end() : table.find(words[0].text);
    if (it == table.end()) fail("unknown command " + quote(words[0].text));
    const Command& c = it->second;
    int args = static_cast<int>(words.size()) - 1;
    if (args < c.minArgs || args > c.maxArgs) fail("wrong arguments, expected: " + std::string(c.usage));
    (this->*c.handler)(words);
}

engine::World& Scenario::needWorld() const {
    if (!world_) fail("the app is not running (launch it first)");
    return *world_;
}

void Scenario::resetMarks() {
    eventMark_ = services::Analytics::instance().size();
    adsMark_ = services::AdSimulation::instance().size();
    {
        std::lock_guard lock(linesMutex_);
        linesSinceMark_.clear();
    }
    // The engine keeps every line too; older ones are not asked for again, so let them go. (Outside
    // the lock above: the echo takes it while the log holds its own.)
    engine::log::clearLines();
}

// --- argument helpers -----------------------------------------------------------------------------

namespace {

double numberArg(const Token& t, const char* what) {
    auto n = numberOf(t);
    if (!n) throw std::runtime_error(std::string(what) + " must be a number, found " + quote(t.text));
    return *n;
}

long long wholeArg(const Token& t, const char* what) {
    json v = valueOf(t);
    if (!v.is_number_integer() || v.get<long long>() < 0)
        throw std::runtime_error(std::string(what) + " must be a whole number, found " + quote(t.text));
    return v.get<long long>();
}

engine::Object* selectObject(const engine::World& world, const Token& t) {
    Selector s = Selector::parse(t.text);
    std::string found;
    engine::Object* o = s.object(world, found);
    if (!o) throw std::runtime_error("found nothing: " + found);
    return o;
}

}  // namespace

// --- commands -------------------------------------------------------------------------------------

void Scenario::cmdSetPref(const Words& w) {
    const std::string& type = w[1].text;
    const std::string& key = w[2].text;
    json v = valueOf(w[3]);
    if (type == "int") {
        if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
            fail("an int value must be a whole number in range, found " + quote(w[3].text));
        prefs_->writeInt(key, v.get<int>());
    } else if (type == "float") {
        prefs_->writeFloat(key, static_cast<float>(numberArg(w[3], "a float value")));
    } else if (type == "string") {
        prefs_->writeString(key, w[3].text);
    } else {
        fail("the type is int, float or string, found " + quote(type));
    }
}

void Scenario::cmdDeletePref(const Words& w) { prefs_->erase(w[1].text); }

void Scenario::cmdLaunch(const Words& w) {
    if (world_) fail("the app is already running (restart ends it and launches again)");
    startApp(w.size() > 1 ? w[1].text : options_.startScene);
}

void Scenario::cmdRestart(const Words&) {
    needWorld();
    prefs_->save();
    wallClock_ = world_->service<engine::WallClock>().now();
    world_.reset();
    // A new process would read the store back from its file, so the new app does too: whatever the
    // save did not keep is lost here as it would be on a phone.
    prefs_ = engine::Prefs::inFolder(options_.saveDir);
    startApp(launchScene_);
}

void Scenario::startApp(const std::string& scene) {
    launchScene_ = scene;
    resetMarks();
    engine::WorldOptions wo;
    wo.dataDir = options_.dataDir;
    wo.prefs = prefs_.get();
    wo.waitForLoads = true;
    wo.showsPictures = options_.platform != nullptr;
    wo.assets = options_.assets;
    wo.parsedScenes = options_.parsedScenes;
    world_ = std::make_unique<engine::World>(wo);
    // In a window the world is heard through the platform's audio device; headless it only records.
    if (options_.platform)
        if (engine::AudioMixer* mixer = options_.platform->audio().mixer())
            world_->service<engine::AudioPlayback>().attach(mixer);
    if (timeline_) timeline_->attach(*world_);
    // A scenario's wall clock starts at one fixed local moment and moves with the frames, so a
    // countdown on it and the moments the store keeps repeat from run to run; `clock` moves it on.
    // A person playing has the real clock.
    if (!playing_) {
        if (!wallClock_) wallClock_ = engine::DateTime{2026, 1, 1, 12, 0, 0};
        world_->service<engine::WallClock>().setFixed(*wallClock_);
    }
    try {
        world_->loadBuildList();
    } catch (const std::exception& e) {
        world_.reset();
        fail(std::string("the build list could not be read: ") + e.what());
    }
    if (world_->buildList().empty()) {
        world_.reset();
        fail("the build list names no scenes");
    }
    std::string target = scene.empty() ? world_->buildList()[0].name : scene;
    if (world_->buildIndexOf(target) < 0) {
        world_.reset();
        fail("no scene " + quote(target) + " in the build list");
    }
    if (!world_->loadScene(target)) {
        // Listed, but its file could not be read: the error line says what is wrong with which file.
        std::string why = "see the log";
        for (const engine::LogLine& line : engine::log::lines())
            if (line.level == engine::LogLevel::Error) why = line.text;
        const std::string prefix = "Scene '" + target + "' was not loaded: ";
        if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
        world_.reset();
        fail("the scene " + quote(target) + " could not be loaded: " + why);
    }
    step();
    if (world_->activeSceneName() != target || !world_->findScene(target))
        fail("the scene " + quote(target) + " did not load (see the log)");
}

void Scenario::step() { frame(options_.dt); }

void Scenario::frame(double dt) {
    engine::Platform* platform = options_.platform;
    if (platform) platform->pollEvents(*world_);
    if (!playing_) world_->service<engine::WallClock>().advance(dt);
    world_->step(dt);
    if (platform) platform->present(*world_);
    if (timeline_) timeline_->look(*world_);
    // Closing the window ends the app as the game's own quit does.
    if (world_->service<engine::AppServices>().quitRequested() || (platform && platform->closeRequested()))
        throw AppQuit{};
}

int Scenario::play() {
    engine::Platform* platform = options_.platform;
    playing_ = true;
    letPersonCloseAds();
    try {
        startApp(options_.startScene);
        double last = platform ? platform->now() : 0.0;
        while (true) {
            double dt = options_.dt;
            if (platform) {
                const double now = platform->now();
                // A stall (a dragged window, a breakpoint) is one long frame at most, not a jump.
                dt = std::clamp(now - last, 0.001, 0.1);
                last = now;
            }
            frame(dt);
        }
    } catch (const AppQuit&) {
        prefs_->save();
        printResult("the app quit");
        return 0;
    } catch (const Failure& f) {
        printResult("FAIL: launch: " + f.found);
    } catch (const std::exception& e) {
        printResult(std::string("FAIL: launch: ") + e.what());
    }
    return 1;
}

void Scenario::advance(double seconds) {
    engine::World& world = needWorld();
    // Whole frames until the unscaled clock reaches the target; the tolerance absorbs the rounding of
    // adding up frame times, so "run 1" at 1/60 is sixty frames.
    const double target = world.time().realSinceStart + seconds - 1e-9;
    while (world.time().realSinceStart < target) step();
}

void Scenario::cmdRun(const Words& w) {
    double seconds = numberArg(w[1], "SECONDS");
    if (seconds < 0) fail("SECONDS must not be negative");
    advance(seconds);
}

void Scenario::cmdFrames(const Words& w) {
    long long n = wholeArg(w[1], "N");
    needWorld();
    for (long long i = 0; i < n; ++i) step();
}

void Scenario::cmdCall(const Words& w) {
    const std::string& target = w[1].text;
    std::size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        fail("expected Type.Method, found " + quote(target));
    std::string className = target.substr(0, dot), method = target.substr(dot + 1);
    const engine::ClassInfo* cls = engine::Registry::instance().findClass(className);
    if (!cls || !cls->registered) fail("no component class " + quote(className));
    if (!cls->hasMethod(method)) fail(className + " has no method " + quote(method));
    std::vector<json> args;
    for (std::size_t i = 2; i < w.size(); ++i) args.push_back(callArgument(*cls, method, w, i));
    const engine::MethodInfo* m = cls->findMethod(method, args);
    if (!m) {
        std::string kinds;
        for (const json& a : args) kinds += (kinds.empty() ? "" : ", ") + std::string(a.type_name());
        fail("no " + className + "." + method + " takes (" + kinds + ")");
    }
    engine::World& world = needWorld();
    // A failing call ends with an error line in the log, as every call into game code does.
    if (m->isStatic) {
        world.makeCurrent();
        engine::guardedCall(target, [&] { m->invoke(nullptr, args); });
        return;
    }
    engine::Component* c = world.findFirst(*cls);
    if (!c) fail("no live " + className);
    world.makeCurrent();
    engine::guardedCall(c, method, [&] { m->invoke(c, args); });
}

// The value passed for word `i` of a call line. Where an overload of the method takes an object, the
// word is a selector (quoted when it holds spaces) and passes the object it selects; the word null
// passes none. When it selects nothing and another overload takes a string there, the word stays a
// string. Every other word is a value (an enumeration argument is a name or a number).
json Scenario::callArgument(const engine::ClassInfo& cls, const std::string& method, const Words& w,
                            std::size_t i) const {
    const std::size_t count = w.size() - 2, at = i - 2;
    bool takesObject = false, takesString = false;
    for (const engine::ClassInfo* c = &cls; c; c = c->baseClass()) {
        auto [from, to] = c->methods.equal_range(method);
        for (auto it = from; it != to; ++it) {
            if (it->second.args.size() != count) continue;
            takesObject = takesObject || it->second.args[at] == engine::ArgKind::Object;
            takesString = takesString || it->second.args[at] == engine::ArgKind::String;
        }
    }
    if (!takesObject) return valueOf(w[i]);
    if (!w[i].quoted && w[i].text == "null") return nullptr;
    const std::string argument = "argument " + std::to_string(at + 1) + ": ";
    std::string found;
    try {
        if (engine::Object* o = Selector::parse(w[i].text).object(needWorld(), found))
            return engine::refToJson(engine::handleOf(o));
    } catch (const SelectorError& e) {
        found = e.what();
        if (!takesString) fail(argument + found);
    }
    if (takesString) return w[i].text;
    fail(argument + "found nothing: " + found);
}

void Scenario::cmdSet(const Words& w) {
    engine::World& world = needWorld();
    Selector s = Selector::parse(w[1].text);
    std::string found;
    FieldSlot slot = s.field(world, found);
    if (!slot.address) fail("found nothing: " + found);
    ScenarioContext context(world);
    try {
        slot.type->read(slot.address, valueOf(w[2]), context);
    } catch (const engine::FieldError& e) {
        fail(std::string("cannot set it: ") + e.what());
    }
}

void Scenario::cmdClick(const Words& w) {
    engine::World& world = needWorld();
    engine::Object* o = selectObject(world, w[1]);
    if (!o->activeInTree()) fail(o->path() + " is inactive");
    auto* button = o->get<engine::Button>();
    if (!button) fail(o->path() + " has no Button");
    if (!button->interactable) fail("the button on " + o->path() + " is not interactable");
    if (!button->enabled()) fail("the button on " + o->path() + " is disabled");
    world.makeCurrent();
    if (!button->click()) fail("the button on " + o->path() + " did not take the click");
}

// A finger on the middle of the element, one move by DX DY screen pixels, and its release, all
// delivered through the UI event system in one frame, which this line runs. (0 0 is a tap.) With
// `topmost`, the element must be the one that hears a press there.
void Scenario::pointerGesture(const Words& w, double dx, double dy, bool topmost) {
    engine::World& world = needWorld();
    engine::Object* o = selectObject(world, w[1]);
    if (!o->activeInTree()) fail(o->path() + " is inactive");
    auto* rect = o->get<engine::RectArea>();
    if (!rect) fail(o->path() + " has no RectArea");
    auto* events = world.findFirst<engine::EventSystem>();
    if (!events) fail("no live EventSystem to deliver the " + w[0].text);
    const glm::vec2 from = rect->screenCenter();
    const glm::vec2 to = from + glm::vec2(static_cast<float>(dx), static_cast<float>(dy));
    if (topmost && events->elementAt(from) != o)
        fail(o->path() + " is not the topmost interactable element under its middle");
    world.service<engine::TouchInput>().pointerDown(0, from);
    if (to != from) world.service<engine::TouchInput>().pointerMove(0, to);
    world.service<engine::TouchInput>().pointerUp(0, to);
    step();
}

void Scenario::cmdDrag(const Words& w) { pointerGesture(w, numberArg(w[2], "DX"), numberArg(w[3], "DY"), true); }

// A press and release at the element's middle, heard by whatever is on top there.
void Scenario::cmdTap(const Words& w) { pointerGesture(w, 0.0, 0.0, false); }

void Scenario::cmdSlide(const Words& w) {
    engine::World& world = needWorld();
    engine::Object* o = selectObject(world, w[1]);
    double value = numberArg(w[2], "VALUE");
    if (!o->activeInTree()) fail(o->path() + " is inactive");
    auto* slider = o->get<engine::Slider>();
    if (!slider) fail(o->path() + " has no Slider");
    world.makeCurrent();
    slider->setValue(static_cast<float>(value));
}

void Scenario::cmdPress(const Words& w) { needWorld().service<engine::TouchInput>().press(w[1].text); }
void Scenario::cmdRelease(const Words& w) { needWorld().service<engine::TouchInput>().release(w[1].text); }
void Scenario::cmdAxis(const Words& w) {
    double value = numberArg(w[2], "VALUE");
    needWorld().service<engine::TouchInput>().setAxis(w[1].text, static_cast<float>(value));
}

void Scenario::cmdPlace(const Words& w) {
    engine::World& world = needWorld();
    engine::Object* o = selectObject(world, w[1]);
    glm::vec3 to;
    if (w.size() == 4) {
        if (w[2].text != "at" || w[2].quoted) fail("wrong arguments, expected: place SELECTOR at SELECTOR");
        to = selectObject(world, w[3])->position();
    } else if (w.size() == 5) {
        to = glm::vec3(static_cast<float>(numberArg(w[2], "X")), static_cast<float>(numberArg(w[3], "Y")),
                       static_cast<float>(numberArg(w[4], "Z")));
    } else {
        fail("wrong arguments, expected: place SELECTOR X Y Z | place SELECTOR at SELECTOR");
    }
    // A character is warped, so a move it queued before does not carry it on from the new place.
    if (auto* character = o->get<engine::Character>())
        character->warp(to);
    else
        o->setPosition(to);
}

void Scenario::cmdPause(const Words&) { needWorld().setPaused(true); }
void Scenario::cmdResume(const Words&) { needWorld().setPaused(false); }

void Scenario::cmdClock(const Words& w) {
    double hours = numberArg(w[1], "HOURS");
    needWorld().service<engine::WallClock>().advance(hours * 3600.0);
}

// Sets the time scale as a paused or slowed game would, for scenarios that start from such a state.
void Scenario::cmdTimescale(const Words& w) {
    double scale = numberArg(w[1], "VALUE");
    if (scale < 0.0) fail("the time scale cannot be negative");
    needWorld().time().scale = scale;
}

void Scenario::cmdExpect(const Words& w) {
    Check c = evaluate(Words(w.begin() + 1, w.end()));
    if (!c.holds) fail(c.found);
    ++expects_;
}

void Scenario::cmdUntil(const Words& w) {
    double within = 60.0;
    Words condition(w.begin() + 1, w.end());
    if (condition.size() >= 3 && !condition[condition.size() - 2].quoted &&
        condition[condition.size() - 2].text == "within") {
        within = numberArg(condition.back(), "SECONDS");
        if (within < 0) fail("SECONDS must not be negative");
        condition.resize(condition.size() - 2);
    }
    engine::World& world = needWorld();
    const double deadline = world.time().realSinceStart + within - 1e-9;
    Check c = evaluate(condition);
    while (!c.holds) {
        if (world.time().realSinceStart >= deadline) fail("not within " + number(within) + " s: " + c.found);
        step();
        c = evaluate(condition);
    }
    ++expects_;
}

void Scenario::cmdMark(const Words&) { resetMarks(); }

// There is no window: a headless run has no frame to write, so the line does nothing.
void Scenario::cmdScreenshot(const Words& w) {
    engine::World& world = needWorld();
    if (!options_.platform) return;
    std::string error;
    if (!options_.platform->saveScreenshot(world, w[1].text, error)) fail(error);
}

// The element's rectangle as the UI event system places it on the screen now, printed (quiet or not)
// so that a test driving the window with real input knows where to press: its centre and size in
// screen pixels, counted from the bottom-left corner.
void Scenario::cmdWhere(const Words& w) {
    engine::World& world = needWorld();
    engine::Object* o = selectObject(world, w[1]);
    auto* rect = o->get<engine::RectArea>();
    if (!rect) fail(o->path() + " has no RectArea");
    const glm::vec2 centre = rect->screenCenter();
    const glm::vec2 size = rect->screenSize();
    print("where " + w[1].text + " centre " + number(centre.x) + " " + number(centre.y) + " size " +
          number(size.x) + " " + number(size.y));
}

// --- expectations ---------------------------------------------------------------------------------

// Each condition word: its number of arguments (-1: one or two) and its usage.
const std::map<std::string, std::pair<int, const char*>, std::less<>>& Scenario::conditions() {
    static const std::map<std::string, std::pair<int, const char*>, std::less<>> forms{
        {"scene", {1, "expect scene NAME"}},
        {"active", {1, "expect active SELECTOR"}},
        {"inactive", {1, "expect inactive SELECTOR"}},
        {"absent", {1, "expect absent SELECTOR"}},
        {"text", {2, "expect text SELECTOR \"TEXT\""}},
        {"field", {2, "expect field Type.field VALUE"}},
        {"pref", {2, "expect pref KEY VALUE"}},
        {"no-pref", {1, "expect no-pref KEY"}},
        {"timescale", {1, "expect timescale VALUE"}},
        {"event", {-1, "expect event NAME [count=N]"}},
        {"no-event", {1, "expect no-event NAME"}},
        {"log", {1, "expect log \"SUBSTRING\""}},
        {"no-log", {1, "expect no-log \"SUBSTRING\""}},
        {"ads", {3, "expect ads first|second FORMAT requests=N|shows=N"}},
    };
    return forms;
}

std::string Scenario::languageText() {
    std::string text = "Scenario commands:\n";
    for (const auto& [word, command] : commands()) text += std::string("  ") + command.usage + "\n";
    text += "Conditions (expect CONDITION, until CONDITION [within SECONDS]):\n";
    for (const auto& [word, form] : conditions()) text += std::string("  ") + form.second + "\n";
    return text;
}

Scenario::Check Scenario::evaluate(const Words& w) const {
    const auto& forms = conditions();
    if (w.empty()) fail("wrong arguments, expected: a condition");
    auto form = w[0].quoted ? forms.end() : forms.find(w[0].text);
    if (form == forms.end()) fail("unknown condition " + quote(w[0].text));
    const std::string& kind = w[0].text;
    int args = static_cast<int>(w.size()) - 1;
    int wanted = form->second.first;
    if (wanted >= 0 ? args != wanted : (args < 1 || args > 2))
        fail("wrong arguments, expected: " + std::string(form->second.second));

    if (kind == "ads") return evaluateAds(w);
    if (kind == "scene") {
        std::string active = needWorld().activeSceneName();
        return {active == w[1].text, "the active scene is " + quote(active)};
    }
    if (kind == "active" || kind == "inactive" || kind == "absent") {
        std::string found;
        engine::Object* o = Selector::parse(w[1].text).object(needWorld(), found);
        if (kind == "absent") return {o == nullptr, o ? "found " + o->path() : std::string()};
        if (!o) return {false, "found nothing: " + found};
        bool active = o->activeInTree();
        return {active == (kind == "active"), o->path() + (active ? " is active" : " is inactive")};
    }
    if (kind == "text") {
        std::string found;
        engine::Object* o = Selector::parse(w[1].text).object(needWorld(), found);
        if (!o) return {false, "found nothing: " + found};
        auto* text = o->get<engine::Text>();
        if (!text) return {false, o->path() + " has no Text"};
        return {text->text == w[2].text, "the text is " + quote(text->text)};
    }
    if (kind == "field") {
        Selector s = Selector::parse(w[1].text);
        std::string found;
        FieldSlot slot = s.field(needWorld(), found);
        if (!slot.address) return {false, "found nothing: " + found};
        return {slot.type->equals(slot.address, valueOf(w[2])), "the value is " + describe(slot.type->write(slot.address))};
    }
    if (kind == "pref" || kind == "no-pref") {
        auto stored = prefs_->value(w[1].text);
        if (kind == "no-pref") return {!stored, stored ? "the store holds " + describePref(*stored) : std::string()};
        if (!stored) return {false, "the store has no key " + quote(w[1].text)};
        json expected = valueOf(w[2]);
        bool holds = false;
        // Types count: a read of another type gives the game its default, not the value.
        if (const int* i = std::get_if<int>(&*stored))
            holds = expected.is_number_integer() && expected.get<long long>() == *i;
        else if (const float* f = std::get_if<float>(&*stored))
            holds = expected.is_number() && close(expected.get<double>(), *f);
        else
            holds = expected.is_string() && expected.get<std::string>() == std::get<std::string>(*stored);
        return {holds, "the store holds " + describePref(*stored)};
    }
    if (kind == "timescale") {
        double scale = needWorld().time().scale;
        auto expected = numberOf(w[1]);
        if (!expected) fail("VALUE must be a number, found " + quote(w[1].text));
        return {close(scale, *expected), "the time scale is " + number(scale)};
    }
    if (kind == "event" || kind == "no-event") {
        const auto& analytics = services::Analytics::instance();
        int count = analytics.countSince(eventMark_, w[1].text);
        bool holds;
        if (kind == "no-event") {
            holds = count == 0;
        } else if (w.size() == 3) {
            const std::string& c = w[2].text;
            if (w[2].quoted || c.rfind("count=", 0) != 0) fail("wrong arguments, expected: expect event NAME [count=N]");
            json n = valueOf(c.substr(6));
            if (!n.is_number_integer() || n.get<long long>() < 0) fail("count must be a whole number, found " + quote(c.substr(6)));
            holds = count == n.get<long long>();
        } else {
            holds = count > 0;
        }
        if (holds) return {true, {}};
        // What was logged instead (the last few names), only when it is needed.
        std::string found = std::to_string(count) + (count == 1 ? " event " : " events ") + quote(w[1].text);
        auto since = analytics.since(eventMark_);
        std::string names;
        for (std::size_t i = since.size() > 8 ? since.size() - 8 : 0; i < since.size(); ++i)
            names += (names.empty() ? "" : ", ") + since[i].name;
        return {false, found + " since the mark (events: " + (names.empty() ? std::string("none") : names) + ")"};
    }
    // log, no-log
    const std::string& part = w[1].text;
    std::lock_guard lock(linesMutex_);
    for (const std::string& line : linesSinceMark_)
        if (line.find(part) != std::string::npos)
            return {kind == "log", "a line says " + quote(line)};
    return {kind == "no-log", std::to_string(linesSinceMark_.size()) + " lines since the mark, none contains it"};
}

// --- dump -----------------------------------------------------------------------------------------

void Scenario::cmdDump(const Words&) {
    engine::World& world = needWorld();
    std::ostringstream out;
    std::function<void(const engine::Object&, int)> dumpObject = [&](const engine::Object& o, int depth) {
        std::string indent(static_cast<std::size_t>(depth) * 2 + 2, ' ');
        out << indent << o.name();
        if (!o.ownActive()) out << " (inactive)";
        else if (!o.activeInTree()) out << " (inactive parent)";
        if (o.tag != "Untagged") out << " tag=" << o.tag;
        if (o.layer != 0) out << " layer=" << o.layer;
        glm::vec3 p = o.localPosition;
        if (p != glm::vec3(0.0f)) out << " at [" << p.x << ", " << p.y << ", " << p.z << "]";
        out << '\n';
        for (const auto& c : o.components()) {
            out << indent << "  + " << c->className();
            if (!c->enabled()) out << " (disabled)";
            std::string fields;
            for (const engine::FieldInfo* f : c->classInfo().allFields()) {
                json value;
                try {
                    value = f->type->write(f->address(c.get()));
                } catch (const std::exception& e) {
                    value = std::string("<") + e.what() + ">";
                }
                fields += (fields.empty() ? " " : ", ") + f->name + "=" + describe(value);
            }
            out << fields << '\n';
        }
        for (const engine::Object* child : o.children()) dumpObject(*child, depth + 1);
    };
    for (const auto& scene : world.scenes()) {
        out << "scene " << quote(scene->name()) << " (build index " << scene->buildIndex() << ")";
        if (scene.get() == world.activeScene()) out << " active";
        out << '\n';
        for (const engine::Object* root : scene->roots()) dumpObject(*root, 0);
    }
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    print(text);
}

}  // namespace app
