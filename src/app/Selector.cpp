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

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The type a path ends in, checking every step against the registered fields.
const engine::FieldType* checkPath(const engine::RecordInfo& start, const std::vector<FieldStep>& path,
                                   const std::string& where) {
    const engine::RecordInfo* record = &start;
    const engine::FieldType* type = nullptr;
    std::string walked = start.name;
    for (std::size_t s = 0; s < path.size(); ++s) {
        const FieldStep& step = path[s];
        if (!record) throw SelectorError(where + ": " + walked + " has no fields (it holds " + type->name() + ")");
        const engine::FieldInfo* field = record->findField(step.name);
        if (!field) throw SelectorError(where + ": " + record->name + " has no field \"" + step.name + "\"");
        type = field->type;
        walked += "." + step.name;
        for (std::size_t index : step.indices) {
            if (!type->elementType())
                throw SelectorError(where + ": " + walked + " is not a list (it holds " + type->name() + ")");
            type = type->elementType();
            walked += "[" + std::to_string(index) + "]";
        }
        try {
            record = type->record();
        } catch (const engine::FieldError& e) {
            throw SelectorError(where + ": " + e.what());
        }
    }
    return type;
}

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

std::vector<FieldStep> parseFieldPath(const std::string& text) {
    std::vector<FieldStep> path;
    std::size_t i = 0;
    auto bad = [&](const std::string& why) { return SelectorError("bad field path \"" + text + "\": " + why); };
    while (true) {
        FieldStep step;
        while (i < text.size() && isNameChar(text[i])) step.name += text[i++];
        if (step.name.empty()) throw bad("a field name is missing");
        while (i < text.size() && text[i] == '[') {
            std::size_t close = text.find(']', i);
            if (close == std::string::npos) throw bad("a [ is not closed");
            std::string digits = text.substr(i + 1, close - i - 1);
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
    if (colon != std::string::npos && colon > 0 && (bracket == std::string::npos || colon < bracket)) {
        s.sceneName_ = text.substr(0, colon);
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
        // The matching ], skipping quoted text inside.
        std::size_t j = i + 1;
        bool inQuotes = false;
        std::size_t equals = std::string::npos;
        for (; j < text.size(); ++j) {
            char c = text[j];
            if (inQuotes) {
                if (c == '\\') ++j;
                else if (c == '"') inQuotes = false;
            } else if (c == '"') {
                inQuotes = true;
            } else if (c == '=' && equals == std::string::npos) {
                equals = j;
            } else if (c == ']') {
                break;
            }
        }
        if (j >= text.size()) throw SelectorError("a [ is not closed in \"" + text + "\"");
        if (equals == std::string::npos) throw SelectorError("\"" + text + "\": expected Type[field=value]");
        s.where_ = parseFieldPath(text.substr(i + 1, equals - i - 1));
        std::string raw = text.substr(equals + 1, j - equals - 1);
        if (raw.empty()) throw SelectorError("\"" + text + "\": the value after = is missing");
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
        s.finalType_ = checkPath(*s.cls_, s.path_, text);
    }
    return s;
}

FieldSlot walkFieldPath(engine::Component& component, const std::vector<FieldStep>& path, std::string& found) {
    const engine::RecordInfo* record = &component.classInfo();
    void* address = &component;
    const engine::FieldType* type = nullptr;
    std::string walked = component.className();
    for (const FieldStep& step : path) {
        const engine::FieldInfo* field = record ? record->findField(step.name) : nullptr;
        if (!field) {
            // A subclass whose registration does not name its base lacks the base's fields.
            found = walked + " has no field \"" + step.name + "\"";
            return {};
        }
        address = field->address(address);
        type = field->type;
        walked += "." + step.name;
        for (std::size_t index : step.indices) {
            std::size_t size = type->size(address);
            if (index >= size) {
                found = walked + " has " + std::to_string(size) + (size == 1 ? " entry" : " entries") +
                        ", no [" + std::to_string(index) + "]";
                return {};
            }
            address = type->element(address, index);
            type = type->elementType();
            walked += "[" + std::to_string(index) + "]";
        }
        record = type->record();
    }
    return FieldSlot{address, type};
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
    if (!dynamic_cast<const engine::detail::RefTypeBase*>(finalType_))
        throw SelectorError("\"" + text_ + "\" is not a reference to an object (it holds " + finalType_->name() + ")");
    FieldSlot slot = field(world, found);
    if (!slot.address) return nullptr;
    engine::Object* o = slot.type->referencedObject(slot.address);
    if (!o || o->destroyPending()) found = text_ + " is empty or its object is gone";
    return o && !o->destroyPending() ? o : nullptr;
}

}  // namespace app
