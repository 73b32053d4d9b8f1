// The registry of classes, records and enumerations, the field types' data forms, bindings and calls
// by name.

#include "engine/core/Reflect.h"

#include <cmath>
#include <cxxabi.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

// The ABI call allocates its result with malloc, so it is released with free, which also accepts
// the null left by a failure; in that case the raw type name is used. Everything up to the last
// "::" is dropped, so engine::Color becomes "Color".
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    auto colon = result.rfind("::");
    return colon == std::string::npos ? result : result.substr(colon + 2);
}

// The limit itself counts as close. A NaN on either side makes the comparison false, so NaN is
// close to nothing, not even to another NaN.
bool closeEnough(double a, double b) { return std::fabs(a - b) <= 1e-4; }

// Compares JSON values the way expectations do: numbers within 1e-4, the rest exactly.
bool looseEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return closeEnough(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        // Going through looseEqual again carries the tolerance into nested lists: [[1, 2]] equals
        // [[1.00005, 2]], since the numbers differ by 0.00005.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!looseEqual(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// Reads a list of exactly `n` numbers or throws; `what` only words the message. Callers get the
// whole list before they assign, so a bad element leaves their field as it was.
std::vector<float> floats(const json& v, std::size_t n, const char* what) {
    if (!v.is_array() || v.size() != n) throw FieldError(std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (const auto& e : v) {
        if (!e.is_number()) throw FieldError(std::string("expected ") + what + " as a list of numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

}  // namespace

// --- registry -------------------------------------------------------------------------------------

Registry& Registry::instance() {
    // Built on the first call, so code that registers types while other globals are still being
    // initialised finds a working registry.
    static Registry registry;
    return registry;
}

// Finds or creates the entry for a type. Entries are held by pointer, so the returned reference
// stays good while the table grows, and byName_ can keep plain pointers to them. A new entry has a
// demangled name but cannot be found by name until nameClass is called.
ClassInfo& Registry::classFor(std::type_index type) {
    auto& slot = classes_[type];
    if (!slot) {
        slot = std::make_unique<ClassInfo>();
        slot->type = type;
        slot->name = demangle(type.name());
        slot->isInstance = [](const Component*) { return false; };
    }
    return *slot;
}

const ClassInfo* Registry::findClass(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::findClass(std::type_index type) const {
    auto it = classes_.find(type);
    return it == classes_.end() ? nullptr : it->second.get();
}

// Plain records are searched first, then component classes, because a ClassInfo is a RecordInfo
// too. This lets base() follow a chain that runs through either table.
RecordInfo* Registry::findRecord(std::type_index type) {
    auto it = records_.find(type);
    if (it != records_.end()) return it->second.get();
    auto c = classes_.find(type);
    return c == classes_.end() ? nullptr : c->second.get();
}

RecordInfo& Registry::recordFor(std::type_index type) {
    auto& slot = records_[type];
    if (!slot) {
        slot = std::make_unique<RecordInfo>();
        slot->type = type;
        slot->name = demangle(type.name());
    }
    return *slot;
}

EnumInfo& Registry::enumFor(std::type_index type) {
    auto& slot = enums_[type];
    if (!slot) slot = std::make_unique<EnumInfo>();
    return *slot;
}

const EnumInfo* Registry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

// byName_ points at `info` itself, so it must be an entry that lives as long as the registry, such
// as one from classFor. If two classes are given the same name, the later one is found under it.
void Registry::nameClass(ClassInfo& info, const std::string& name) {
    info.name = name;
    byName_[name] = &info;
}

// Goes through the name table, so classes that classFor created but nameClass never named are left
// out.
std::vector<const ClassInfo*> Registry::classes() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info);
    return out;
}

const RecordInfo* RecordInfo::base() const {
    // The type void marks "no base". The base is looked up at each call instead of being stored as
    // a pointer, so a derived type may be registered before its base; until the base is
    // registered, the chain simply ends here.
    if (baseType == typeid(void)) return nullptr;
    return Registry::instance().findRecord(baseType);
}

// Searches the type itself before its bases, so a field hides a base field of the same name.
const FieldInfo* RecordInfo::findField(const std::string& fieldName) const {
    for (const RecordInfo* r = this; r; r = r->base())
        for (const FieldInfo& f : r->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> RecordInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    for (const RecordInfo* r = this; r; r = r->base())
        for (const FieldInfo& f : r->fields) out.push_back(&f);
    return out;
}

const ClassInfo* ClassInfo::baseClass() const {
    if (baseType == typeid(void)) return nullptr;
    return Registry::instance().findClass(baseType);
}

// Tells whether the values fit the parameters one for one. `exact` matters only for Float
// parameters: with it, the integer 3 is refused there, which leaves it to an Int overload; without
// it, 3 is taken as a float.
bool MethodInfo::accepts(const std::vector<json>& values, bool exact) const {
    if (values.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const json& v = values[i];
        switch (args[i]) {
            case ArgKind::Int:
                if (!intOf(v)) return false;
                break;
            case ArgKind::Float:
                if (!v.is_number() || (exact && v.is_number_integer())) return false;
                break;
            case ArgKind::Bool:
                if (!v.is_boolean()) return false;
                break;
            case ArgKind::String:
                if (!v.is_string()) return false;
                break;
            case ArgKind::Object:
                // An object argument is null or the {"$ref": ...} form made by refToJson. A path
                // string does not fit, which is why readBinding converts paths before it tries
                // again.
                if (!v.is_null() && !(v.is_object() && v.contains("$ref"))) return false;
                break;
            case ArgKind::Enum:
                // argTypes runs parallel to args and gives the enumeration for this position; a
                // position past its end fits nothing.
                if (i >= argTypes.size() || !enumArgument(argTypes[i], v)) return false;
                break;
        }
    }
    return true;
}

// The exact pass covers the whole chain of bases before the loose pass starts, so an exact match
// in a base beats a loose one in the derived class. For the value 3, a base method taking int wins
// over a derived one of the same name taking float; if only the float one exists, the second pass
// finds it.
const MethodInfo* ClassInfo::findMethod(const std::string& methodName, const std::vector<json>& values) const {
    for (bool exact : {true, false})
        for (const ClassInfo* c = this; c; c = c->baseClass()) {
            auto [from, to] = c->methods.equal_range(methodName);
            for (auto it = from; it != to; ++it)
                if (it->second.accepts(values, exact)) return &it->second;
        }
    return nullptr;
}

// Looks at the name alone; findMethod may still find no overload for given values.
bool ClassInfo::hasMethod(const std::string& methodName) const {
    for (const ClassInfo* c = this; c; c = c->baseClass())
        if (c->methods.count(methodName)) return true;
    return false;
}

// When several names share a value, the first entry in `values` gives the name.
const std::string* EnumInfo::nameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

const int* EnumInfo::valueOf(const std::string& valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName) return &v;
    return nullptr;
}

// --- calls into game code -------------------------------------------------------------------------

void reportCallError(std::string_view where, const char* what) { log::error(std::string(where) + ": " + what); }

void reportCallError(const Component* component, std::string_view member, const char* what) {
    log::error(component->object().path() + " " + component->className() + "." + std::string(member) + ": " + what);
}

// The overload is picked from the argument values, so the same name can reach different methods.
// When none fits, nothing is called and the result is false.
bool callByName(Component& component, const std::string& method, const std::vector<json>& args) {
    const MethodInfo* m = component.classInfo().findMethod(method, args);
    if (!m) {
        log::error(component.object().path() + " " + component.className() + ": no method " + method +
                   " takes these arguments");
        return false;
    }
    return guardedCall(&component, method, [&] { m->invoke(&component, args); });
}

// --- references -----------------------------------------------------------------------------------

Component* LoadContext::resolveComponent(const json& value, const ClassInfo& wanted) {
    // A reference that resolves to no object gives nullptr without an error, while an object that
    // lacks the wanted component is an error. If several components match, the first in the
    // object's list is taken.
    Object* o = resolveObject(value);
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (wanted.isInstance(c.get())) return c.get();
    throw FieldError("the object " + o->path() + " has no " + wanted.name + " component");
}

namespace detail {

void IntType::read(void* f, const json& v, LoadContext&) const {
    // Tests the JSON type first, so 2.5 and even 3.0 are reported as not being integers, and only
    // a true integer that does not fit an int is called out of range.
    if (!v.is_number_integer()) throw FieldError("expected an integer, found " + v.dump());
    const std::optional<int> n = intOf(v);
    if (!n) throw FieldError("the integer " + v.dump() + " is out of range");
    *static_cast<int*>(f) = *n;
}

void FloatType::read(void* f, const json& v, LoadContext&) const {
    // Integers pass as well, so data may say 2 for 2.0.
    if (!v.is_number()) throw FieldError("expected a number, found " + v.dump());
    *static_cast<float*>(f) = v.get<float>();
}

void DoubleType::read(void* f, const json& v, LoadContext&) const {
    if (!v.is_number()) throw FieldError("expected a number, found " + v.dump());
    *static_cast<double*>(f) = v.get<double>();
}

void BoolType::read(void* f, const json& v, LoadContext&) const {
    if (!v.is_boolean()) throw FieldError("expected true or false, found " + v.dump());
    *static_cast<bool*>(f) = v.get<bool>();
}

void StringType::read(void* f, const json& v, LoadContext&) const {
    if (!v.is_string()) throw FieldError("expected a string, found " + v.dump());
    *static_cast<std::string*>(f) = v.get<std::string>();
}

void Vec3Type::read(void* f, const json& v, LoadContext&) const {
    auto n = floats(v, 3, "a vector");
    *static_cast<glm::vec3*>(f) = glm::vec3(n[0], n[1], n[2]);
}
json Vec3Type::write(const void* f) const {
    const auto& p = *static_cast<const glm::vec3*>(f);
    return json::array({p.x, p.y, p.z});
}

void Vec2Type::read(void* f, const json& v, LoadContext&) const {
    auto n = floats(v, 2, "a vector");
    *static_cast<glm::vec2*>(f) = glm::vec2(n[0], n[1]);
}
json Vec2Type::write(const void* f) const {
    const auto& p = *static_cast<const glm::vec2*>(f);
    return json::array({p.x, p.y});
}

void ColorType::read(void* f, const json& v, LoadContext&) const {
    // Three numbers mean an opaque colour: [1, 0, 0] is stored with alpha 1 and written back as
    // [1, 0, 0, 1]. Any other length goes to the four-number check below, which throws unless it
    // is 4.
    if (v.is_array() && v.size() == 3) {
        auto n = floats(v, 3, "a colour");
        *static_cast<Color*>(f) = Color{n[0], n[1], n[2], 1.0f};
        return;
    }
    auto n = floats(v, 4, "a colour");
    *static_cast<Color*>(f) = Color{n[0], n[1], n[2], n[3]};
}
json ColorType::write(const void* f) const {
    const auto& c = *static_cast<const Color*>(f);
    return json::array({c.r, c.g, c.b, c.a});
}

namespace {

// One binding as data gives it; every value that does not fit is a FieldError.
Binding readBinding(const json& b, LoadContext& ctx) {
    if (!b.is_object()) throw FieldError("expected {\"target\", \"component\", \"method\"}");
    // Unknown keys are refused so that a misspelt optional key, such as "argumnt", is reported
    // instead of being silently ignored.
    for (const auto& [key, val] : b.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument" && key != "value")
            throw FieldError("unknown key \"" + key + "\"");
    if (!b.contains("component") || !b["component"].is_string() || !b.contains("method") || !b["method"].is_string())
        throw FieldError("a binding names a component and a method");
    Binding binding;
    binding.component = b["component"].get<std::string>();
    binding.method = b["method"].get<std::string>();
    // A missing argument and an explicit null mean the same from here on: no argument.
    json argument = b.contains("argument") ? b["argument"] : json(nullptr);
    if (b.contains("value")) {
        if (!b["value"].is_boolean()) throw FieldError("value: expected true or false, found " + b["value"].dump());
        binding.passValue = b["value"].get<bool>();
    }
    const ClassInfo* info = Registry::instance().findClass(binding.component);
    if (!info) throw FieldError("no component class " + binding.component);
    // The values a call would carry, used only to check now that the class has a fitting overload.
    // With passValue the sample is 0.5 because a fractional number fits a Float parameter even in
    // the exact pass, where an integer would not.
    std::vector<json> sample;
    if (binding.passValue)
        sample.push_back(0.5);
    else if (!argument.is_null())
        sample.push_back(argument);
    // A path argument for a method that takes an object is resolved here, like any reference.
    if (!info->findMethod(binding.method, sample) && argument.is_string() &&
        argument.get<std::string>().rfind("/", 0) == 0) {
        // Reached only when the path did not fit as plain text, so a method taking a string keeps
        // "/a/b" as a string. The argument is replaced only if the resolved form fits; otherwise
        // the error below still quotes what the data said.
        json resolved = refToJson(handleOf(ctx.resolveObject(argument)));
        if (info->findMethod(binding.method, {resolved})) {
            argument = resolved;
            sample = {resolved};
        }
    }
    if (!info->findMethod(binding.method, sample))
        throw FieldError(binding.component + " has no method " + binding.method + " taking " +
                         (sample.empty() ? std::string("no argument") : sample[0].dump()));
    // A missing target and one that resolves to nothing end in the same error.
    Object* target = b.contains("target") ? ctx.resolveObject(b["target"]) : nullptr;
    if (!target) throw FieldError("a binding needs a target");
    if (!target->getByClass(binding.component))
        throw FieldError("the target " + target->path() + " has no " + binding.component + " component");
    binding.target = Ref<Object>(target);
    if (!argument.is_null()) binding.argument = std::make_shared<const json>(std::move(argument));
    return binding;
}

}  // namespace

void EventType::read(void* f, const json& v, LoadContext& ctx) const {
    if (!v.is_array()) throw FieldError("expected a list of bindings");
    Event& event = *static_cast<Event*>(f);
    // The old bindings go first, so reading replaces the list. If an entry fails, the event keeps
    // the entries read before it.
    event.bindings.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        try {
            event.bindings.push_back(readBinding(v[i], ctx));
        } catch (const FieldError& e) {
            // Puts the index in front of the message, and RecordType::read adds the field name in
            // front of that, giving for example "onClick: [1]: no component class Foo".
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

json EventType::write(const void* f) const {
    json out = json::array();
    for (const Binding& b : static_cast<const Event*>(f)->bindings) {
        // A target that no longer exists is written as null.
        Object* t = b.target.get();
        out.push_back({{"target", t ? json(t->path()) : json(nullptr)}, {"component", b.component}, {"method", b.method}});
    }
    return out;
}

// Lets `fn` see and change every handle in the event. An object argument is kept as JSON, so it is
// unpacked into a handle, passed to `fn` and packed again; arguments of other kinds are left
// alone.
void EventType::visitRefs(void* f, const std::function<void(RefBase&)>& fn) const {
    for (Binding& b : static_cast<Event*>(f)->bindings) {
        fn(b.target);
        if (b.argument && b.argument->is_object() && b.argument->contains("$ref")) {
            RefBase arg = refFromJson(*b.argument);
            fn(arg);
            // The stored JSON is const and may be shared with copies of this binding, so a new
            // value is put in place and the copies keep theirs.
            b.argument = std::make_shared<const json>(refToJson(arg));
        }
    }
}

const EnumInfo& EnumType::info() const {
    // Looked up at each use, so an enumeration may be registered after the fields that use it, as
    // long as that happens before their data is read.
    const EnumInfo* e = Registry::instance().findEnum(type);
    if (!e) throw FieldError("the enumeration " + demangle(type.name()) + " is not registered");
    return *e;
}

// Takes a registered name or any integer that fits an int. The integer need not have a name: an
// unnamed 7 is stored, and write gives back 7. The value is stored through an int pointer, so the
// field must be laid out as an int.
void EnumType::read(void* f, const json& v, LoadContext&) const {
    const EnumInfo& e = info();
    if (v.is_string()) {
        const int* value = e.valueOf(v.get<std::string>());
        if (!value) throw FieldError(v.dump() + " is not a value of " + e.name);
        *static_cast<int*>(f) = *value;
    } else if (v.is_number_integer()) {
        const std::optional<int> n = intOf(v);
        if (!n) throw FieldError("the integer " + v.dump() + " is out of range");
        *static_cast<int*>(f) = *n;
    } else {
        throw FieldError("expected a value of " + e.name + ", found " + v.dump());
    }
}

json EnumType::write(const void* f) const {
    int value = *static_cast<const int*>(f);
    const std::string* n = info().nameOf(value);
    return n ? json(*n) : json(value);
}

bool EnumType::equals(const void* f, const json& expected) const {
    int value = *static_cast<const int*>(f);
    // An expected integer is compared directly, without needing the enumeration to be registered;
    // a name does need it.
    if (expected.is_number_integer()) return intOf(expected) == value;
    const std::string* n = info().nameOf(value);
    return expected.is_string() && n && *n == expected.get<std::string>();
}

std::string RefTypeBase::name() const {
    const ClassInfo* t = target();
    return "reference to " + (t ? t->name : std::string("an object"));
}

void RefTypeBase::read(void* f, const json& v, LoadContext& ctx) const {
    RefBase& ref = *static_cast<RefBase*>(f);
    // No target class means the field refers to an object; otherwise it refers to a component of
    // that class. The handle stored must be of the matching kind, because referencedObject relies
    // on target() to know what resolve() returned.
    const ClassInfo* t = target();
    if (v.is_null()) {
        ref = RefBase{};
    } else if (!t) {
        Object* o = ctx.resolveObject(v);
        ref = o ? handleOf(o) : RefBase{};
    } else {
        Component* c = ctx.resolveComponent(v, *t);
        ref = c ? handleOf(c) : RefBase{};
    }
}

Object* RefTypeBase::referencedObject(const void* f) const {
    void* p = static_cast<const RefBase*>(f)->resolve();
    if (!p) return nullptr;
    // resolve() gives an untyped pointer, so it must be cast to the exact type it came from:
    // Component when there is a target class, Object when there is none. A component stands for
    // the object that holds it.
    return target() ? &static_cast<Component*>(p)->object() : static_cast<Object*>(p);
}

// A component reference is written as its object's path; on reading, resolveComponent picks the
// component from that object by class.
json RefTypeBase::write(const void* f) const {
    Object* o = referencedObject(f);
    return o ? json(o->path()) : json(nullptr);
}

bool RefTypeBase::equals(const void* f, const json& expected) const {
    Object* o = referencedObject(f);
    // An expected null matches both a reference that was never set and one whose target is gone.
    // Otherwise either the full path or the bare name of the object will do.
    if (expected.is_null()) return o == nullptr;
    return o && expected.is_string() && (o->path() == expected.get<std::string>() || o->name() == expected.get<std::string>());
}

const RecordInfo& RecordType::info() const {
    const RecordInfo* r = Registry::instance().findRecord(type);
    if (!r) throw FieldError("the record " + demangle(type.name()) + " is not registered");
    return *r;
}

// Only the keys present are assigned; other fields keep the values they had. Keys read before a
// failing one stay assigned. Each nested level adds its key to the message, as in "light: tint:
// expected a colour as a list of 4 numbers".
void RecordType::read(void* f, const json& v, LoadContext& ctx) const {
    const RecordInfo& r = info();
    if (!v.is_object()) throw FieldError("expected a " + r.name + " record, found " + v.dump());
    for (const auto& [key, val] : v.items()) {
        const FieldInfo* field = r.findField(key);
        if (!field) throw FieldError(r.name + " has no field \"" + key + "\"");
        try {
            field->type->read(field->address(f), val, ctx);
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    }
}

json RecordType::write(const void* f) const {
    json out = json::object();
    for (const FieldInfo* field : info().allFields())
        out[field->name] = field->type->write(field->address(const_cast<void*>(f)));
    return out;
}

bool RecordType::equals(const void* f, const json& expected) const { return looseEqual(write(f), expected); }

void RecordType::visitRefs(void* f, const std::function<void(RefBase&)>& fn) const {
    // Nested records and events pass the call on to their own fields, so handles at any depth are
    // reached.
    for (const FieldInfo* field : info().allFields()) field->type->visitRefs(field->address(f), fn);
}

}  // namespace detail

// Slot 5 of world 1 at generation 2 becomes {"$ref": [1, 5, 2]}, and an empty handle becomes null.
// Both forms fit an Object parameter in MethodInfo::accepts. The target is not checked, so a stale
// handle is still packed.
json refToJson(const RefBase& ref) {
    if (ref.empty()) return nullptr;
    return json{{"$ref", json::array({ref.world, ref.slot, ref.generation})}};
}

// The reverse of refToJson. Null or any other shape gives an empty handle, but a three-element
// list must hold numbers, or get throws.
RefBase refFromJson(const json& value) {
    if (!value.is_object() || !value.contains("$ref")) return RefBase{};
    const json& r = value["$ref"];
    if (!r.is_array() || r.size() != 3) return RefBase{};
    return RefBase{r[0].get<std::uint32_t>(), r[1].get<std::uint32_t>(), r[2].get<std::uint32_t>()};
}

// Follows the same rules as EnumType::read but returns nothing where that throws, so accepts can
// reject one overload and go on to the next.
std::optional<int> enumArgument(std::type_index type, const json& value) {
    if (value.is_number_integer()) return intOf(value);
    const EnumInfo* e = Registry::instance().findEnum(type);
    if (!e || !value.is_string()) return std::nullopt;
    const int* n = e->valueOf(value.get<std::string>());
    return n ? std::optional<int>(*n) : std::nullopt;
}

// The default comparison works on the written form, so a field type needs only write() to be
// comparable: a vector written as [1, 2, 3] equals an expected [1.00005, 2, 3].
bool FieldType::equals(const void* field, const json& expected) const { return looseEqual(write(field), expected); }

}  // namespace engine
