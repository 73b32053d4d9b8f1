// Parsing selectors and field paths, and finding what they select in a world.

#include "app/Selector.h"

#include "app/Token.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace app {

namespace {

// Turns selector text into a checked Selector and later resolves it against a live world. Parsing
// runs PathWalk without an address, so an unknown class or field throws SelectorError before a
// world is looked at; lookup runs the same walk from a component's address and reports through
// `found` what is absent now. Unless the selector is a scene path, object and field go through
// component, which picks the first live match, and then follow the field path with walkFieldPath.
// A Selector holds pointers to class and type information but none to objects, so each lookup
// starts afresh.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// How a walk along a field path ended.
enum class Stop {
    None,     // at the path's end
    Bad,      // the path cannot exist for these types: a bad line
    Missing,  // the values do not reach that far now: an index past the end, an empty reference
};

// The one walk along a field path, from a record. With `address` null it follows the registered types
// only (the check when a selector is parsed); with an address it follows the values too. A step goes
// through records and list entries, and through a reference to a component into that component's
// fields (its class as it is at run time when walking values). An object has no fields, so a path
// ends at a reference to an object.
struct PathWalk {
    PathWalk(const engine::RecordInfo& start, void* startAddress, std::string startName)
        : record(&start), address(startAddress), walked(std::move(startName)) {}

    // The record in which the next name is looked up, while `type` describes what the last step
    // ended on. After a step the address belongs to `type`; enter moves the record, and for a
    // reference the address too, before the next lookup.
    const engine::RecordInfo* record;
    void* address;
    // The path so far as messages show it, such as Popup.items[2]. It grows only after a step
    // succeeds, so a message names the last place reached.
    std::string walked;
    // Null until the first step, which is why run looks the first name up straight in the starting
    // record.
    const engine::FieldType* type = nullptr;
    Stop stop = Stop::None;
    std::string why;

    void run(const std::vector<FieldStep>& path) {
        for (const FieldStep& step : path) {
            if (type && member(step)) continue;
            if (type && !enter()) return;
            const engine::FieldInfo* field = record->findField(step.name);
            if (!field) {
                // A value walk can meet a subclass whose registration does not name its base.
                stopAt(address ? Stop::Missing : Stop::Bad, record->name + " has no field \"" + step.name + "\"");
                return;
            }
            type = field->type;
            if (address) address = field->address(address);
            walked += "." + step.name;
            // Each index peels off one list level, so grid[2][0] needs a list of lists. The
            // address moves before the type does, because size and element are asked of the list's
            // own type.
            for (std::size_t index : step.indices) {
                if (!type->elementType()) {
                    stopAt(Stop::Bad, walked + " is not a list (it holds " + type->name() + ")");
                    return;
                }
                if (address) {
                    std::size_t size = type->size(address);
                    // List sizes change while the game runs, so index 3 in a list of 3 entries
                    // stops as Missing, not Bad. Without an address there is no size to test, and
                    // the index passes.
                    if (index >= size) {
                        stopAt(Stop::Missing, walked + " has " + std::to_string(size) +
                                                  (size == 1 ? " entry" : " entries") + ", no [" +
                                                  std::to_string(index) + "]");
                        return;
                    }
                    address = type->element(address, index);
                }
                type = type->elementType();
                walked += "[" + std::to_string(index) + "]";
            }
        }
    }

private:
    // A component of a vector or a colour (anchoredPosition.x, color.a): a float of its own.
    bool member(const FieldStep& step) {
        static const char* const vector[] = {"x", "y", "z"};
        static const char* const colour[] = {"r", "g", "b", "a"};
        const std::string kind = type->name();
        const int count = kind == "vector2" ? 2 : kind == "vector3" ? 3 : kind == "colour" ? 4 : 0;
        if (!count || !step.indices.empty()) return false;
        for (int i = 0; i < count; ++i) {
            if (step.name != (count == 4 ? colour[i] : vector[i])) continue;
            // Components are reached as consecutive floats: color.a has i = 3, so the address
            // moves three floats on. The type must become float with it, or a reader would take
            // the single number for a whole colour.
            if (address) address = static_cast<float*>(address) + i;
            type = engine::fieldType<float>();
            walked += "." + step.name;
            return true;
        }
        return false;
    }

    void stopAt(Stop how, std::string message) {
        stop = how;
        why = std::move(message);
    }

    // Steps into the fields of what `type` holds: a record, or the component a reference points to.
    bool enter() {
        if (auto* ref = dynamic_cast<const engine::detail::RefTypeBase*>(type)) {
            const engine::ClassInfo* target = ref->target();
            if (!target) {
                stopAt(Stop::Bad, walked + " has no fields (it holds " + type->name() + ")");
                return false;
            }
            record = target;
            // The type check ends with the declared target class, so a path can name only fields
            // found there, even if the component held at run time is of a subclass with more.
            if (!address) return true;
            auto* component = static_cast<engine::Component*>(static_cast<const engine::RefBase*>(address)->resolve());
            // A component whose object is waiting to be destroyed counts as gone, the same as an
            // empty reference.
            if (!component || component->object().destroyPending()) {
                stopAt(Stop::Missing, walked + " is empty or its component is gone");
                return false;
            }
            record = &component->classInfo();
            address = component;
            return true;
        }
        // record() can throw as well as return null. Both end as Bad, so run has one way to learn
        // of a stop.
        try {
            record = type->record();
        } catch (const engine::FieldError& e) {
            stopAt(Stop::Bad, e.what());
            return false;
        }
        if (!record) {
            stopAt(Stop::Bad, walked + " has no fields (it holds " + type->name() + ")");
            return false;
        }
        // A record lies inside its field, so the address already points at it and stays as it is.
        return true;
    }
};

// The type a path ends in, checking every step against the registered fields.
const engine::FieldType* checkPath(const engine::RecordInfo& start, const std::vector<FieldStep>& path,
                                   const std::string& where) {
    // With a null address the walk sees types only, so a stop here is Bad and never Missing, and
    // the line can be refused whatever the world holds.
    PathWalk walk(start, nullptr, start.name);
    walk.run(path);
    if (walk.stop != Stop::None) throw SelectorError(where + ": " + walk.why);
    return walk.type;
}

// Writes a path back in the form parseFieldPath reads, for messages.
std::string pathText(const std::vector<FieldStep>& path) {
    std::string out;
    for (const FieldStep& step : path) {
        if (!out.empty()) out += '.';
        out += step.name;
        for (std::size_t i : step.indices) out += "[" + std::to_string(i) + "]";
    }
    return out;
}

}  // namespace

// Reads one step per turn: a name, its indices, then the end or a dot. It returns at least one
// step or throws, so an empty path_ or where_ in a Selector means that the text had no such part.
std::vector<FieldStep> parseFieldPath(const std::string& text) {
    std::vector<FieldStep> path;
    std::size_t i = 0;
    auto bad = [&](const std::string& why) { return SelectorError("bad field path \"" + text + "\": " + why); };
    while (true) {
        FieldStep step;
        while (i < text.size() && isNameChar(text[i])) step.name += text[i++];
        // Besides empty text this catches a leading dot, a..b and a trailing dot, since after each
        // dot the loop comes back here expecting a name.
        if (step.name.empty()) throw bad("a field name is missing");
        while (i < text.size() && text[i] == '[') {
            std::size_t close = text.find(']', i);
            if (close == std::string::npos) throw bad("a [ is not closed");
            std::string digits = text.substr(i + 1, close - i - 1);
            // At most nine digits keep the index at or below 999999999, so stoul cannot overflow.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
                throw bad("a list index is a whole number, found \"" + digits + "\"");
            step.indices.push_back(std::stoul(digits));
            i = close + 1;
        }
        path.push_back(std::move(step));
        if (i == text.size()) return path;
        if (text[i] != '.') throw bad(std::string("unexpected '") + text[i] + "'");
        ++i;
    }
}

Selector Selector::parse(const std::string& text) {
    Selector s;
    s.text_ = text;
    if (text.empty()) throw SelectorError("an empty selector");
    std::size_t colon = text.find(":/");
    std::size_t bracket = text.find('[');
    // A :/ marks a scene only ahead of the first [, so Link[url="a:/b"] is still read as a class
    // with a condition.
    if (colon != std::string::npos && colon > 0 && (bracket == std::string::npos || colon < bracket)) {
        s.sceneName_ = text.substr(0, colon);
        // The path keeps its leading slash: Main:/UI/Shop gives Main and /UI/Shop, which object
        // joins again with a colon. Main:/ leaves a lone slash and is refused.
        s.objectPath_ = text.substr(colon + 1);
        if (s.objectPath_.size() < 2) throw SelectorError("\"" + text + "\" names no object after the scene");
        return s;
    }

    std::size_t i = 0;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::string className = text.substr(0, i);
    if (className.empty()) throw SelectorError("\"" + text + "\" does not start with a class name");
    s.cls_ = engine::Registry::instance().findClass(className);
    if (!s.cls_ || !s.cls_->registered) throw SelectorError("no component class \"" + className + "\"");

    if (i < text.size() && text[i] == '[') {
        // The matching ], past the list indices of the path and quoted text in the value.
        std::size_t j = i + 1;
        bool inQuotes = false;
        int depth = 1;
        std::size_t equals = std::string::npos;
        // For Popup[items[0].id=3].title the inner brackets take depth to 2 and back to 1, the =
        // is noted at depth 1, and the next ] brings depth to 0 and ends the scan. That leaves
        // items[0].id as the path, 3 as the value and .title for the code below. Only the first =
        // splits, so the value may hold others.
        for (; j < text.size(); ++j) {
            char c = text[j];
            if (inQuotes) {
                // Skips the escaped character, so that \" does not end the quoted text. A
                // backslash at the very end takes j past the text, which the check after the loop
                // reports.
                if (c == '\\') ++j;
                else if (c == '"') inQuotes = false;
            } else if (c == '"') {
                inQuotes = true;
            } else if (c == '=' && equals == std::string::npos && depth == 1) {
                equals = j;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']' && --depth == 0) {
                break;
            }
        }
        if (j >= text.size()) throw SelectorError("a [ is not closed in \"" + text + "\"");
        if (equals == std::string::npos) throw SelectorError("\"" + text + "\": expected Type[field=value]");
        s.where_ = parseFieldPath(text.substr(i + 1, equals - i - 1));
        std::string raw = text.substr(equals + 1, j - equals - 1);
        if (raw.empty()) throw SelectorError("\"" + text + "\": the value after = is missing");
        // valueOf throws std::invalid_argument for a quote that never closes; it is turned into
        // the one exception type that parse promises.
        try {
            s.whereValue_ = valueOf(raw);
        } catch (const std::invalid_argument& e) {
            throw SelectorError("\"" + text + "\": " + e.what());
        }
        checkPath(*s.cls_, s.where_, text);
        i = j + 1;
    }
    if (i < text.size()) {
        if (text[i] != '.') throw SelectorError("\"" + text + "\": unexpected '" + std::string(1, text[i]) + "'");
        s.path_ = parseFieldPath(text.substr(i + 1));
        // Kept so that object can tell what the path ends in without walking any values.
        s.finalType_ = checkPath(*s.cls_, s.path_, text);
    }
    return s;
}

FieldSlot walkFieldPath(engine::Component& component, const std::vector<FieldStep>& path, std::string& found) {
    // The path needs at least one step: with none, the slot would hold the component's own address
    // and a null type.
    PathWalk walk(component.classInfo(), &component, component.className());
    walk.run(path);
    if (walk.stop != Stop::None) {
        found = walk.why;
        return {};
    }
    return FieldSlot{walk.address, walk.type};
}

engine::Component* Selector::component(const engine::World& world, std::string& found) const {
    if (!cls_) {
        found = "\"" + text_ + "\" names an object, not a component";
        return nullptr;
    }
    engine::Component* c = nullptr;
    if (where_.empty()) {
        c = world.findFirst(*cls_);
        if (!c) found = "no live " + cls_->name;
    } else {
        // A candidate whose walk stops, say at an index its list lacks, does not match and the
        // search goes on. The address is tested first because the type is null too in that case.
        c = world.findFirstWhere(*cls_, [&](engine::Component& candidate) {
            std::string ignored;
            FieldSlot slot = walkFieldPath(candidate, where_, ignored);
            return slot.address && slot.type->equals(slot.address, whereValue_);
        });
        if (!c) found = "no live " + cls_->name + " with " + pathText(where_) + " = " + describe(whereValue_);
    }
    return c;
}

FieldSlot Selector::field(const engine::World& world, std::string& found) const {
    // Asking for a field of a selector without a path is a mistake in the line, so it throws; a
    // component or value that is merely absent now fills `found` instead.
    if (path_.empty()) throw SelectorError("\"" + text_ + "\" names no field (expected Type.field)");
    engine::Component* c = component(world, found);
    if (!c) return {};
    return walkFieldPath(*c, path_, found);
}

engine::Object* Selector::object(const engine::World& world, std::string& found) const {
    if (!sceneName_.empty()) {
        engine::Scene* scene = world.findScene(sceneName_);
        if (!scene) {
            found = "no loaded scene \"" + sceneName_ + "\" (active: \"" + world.activeSceneName() + "\")";
            return nullptr;
        }
        engine::Object* o = scene->findPath(objectPath_);
        // Scene::findPath stops at the deepest match it can; only an exact path counts here.
        if (!o || o->path() != sceneName_ + ":" + objectPath_ || o->destroyPending()) {
            found = "no object " + objectPath_ + " in scene \"" + sceneName_ + "\"";
            return nullptr;
        }
        return o;
    }
    if (path_.empty()) {
        engine::Component* c = component(world, found);
        return c ? &c->object() : nullptr;
    }
    // finalType_ is set whenever path_ is not empty, so a path that ends in, say, a number is
    // refused before any component is looked for.
    if (!dynamic_cast<const engine::detail::RefTypeBase*>(finalType_))
        throw SelectorError("\"" + text_ + "\" is not a reference to an object (it holds " + finalType_->name() + ")");
    FieldSlot slot = field(world, found);
    if (!slot.address) return nullptr;
    engine::Object* o = slot.type->referencedObject(slot.address);
    if (!o || o->destroyPending()) found = text_ + " is empty or its object is gone";
    return o && !o->destroyPending() ? o : nullptr;
}

}  // namespace app
