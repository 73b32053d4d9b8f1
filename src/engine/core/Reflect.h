#pragma once
// Reflection: one registration per component class, record or enumeration, naming its fields and its
// public methods. The scene loader, bindings, calls by name and the scenario language all read it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;
struct ClassInfo;
struct RecordInfo;

// A field value that data cannot give; the loader adds the file, object path and field to it.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resolves what a field value names: objects and components by reference, assets by path.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // nullptr only for a JSON null; anything that names nothing throws FieldError.
    virtual Object* resolveObject(const json& value) = 0;
    // `load` gets the path as data names it and the file it is in.
    using AssetLoader = std::shared_ptr<const void> (*)(const std::string& path, const std::string& file);
    virtual std::shared_ptr<const void> loadAsset(std::type_index type, const std::string& path, AssetLoader load) = 0;
    Component* resolveComponent(const json& value, const ClassInfo& wanted);
};

// How one C++ type is read from data, written for inspection, and walked for references.
class FieldType {
public:
    virtual ~FieldType() = default;
    virtual std::string name() const = 0;
    virtual void read(void* field, const json& value, LoadContext& ctx) const = 0;
    virtual json write(const void* field) const = 0;
    // Floats compare within 1e-4; enumerations by name or number.
    virtual bool equals(const void* field, const json& expected) const;
    virtual void visitRefs(void* /*field*/, const std::function<void(RefBase&)>& /*fn*/) const {}
    // Lists and records, for field paths such as popups[0].panel.
    virtual const FieldType* elementType() const { return nullptr; }
    virtual std::size_t size(const void* /*field*/) const { return 0; }
    virtual void* element(void* /*field*/, std::size_t /*i*/) const { return nullptr; }
    virtual const RecordInfo* record() const { return nullptr; }
    // The object a reference field points to (nullptr for other kinds or when absent).
    virtual Object* referencedObject(const void* /*field*/) const { return nullptr; }
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void*)> address;  // owner -> field
};

enum class ArgKind { Int, Float, Bool, String, Object, Enum };

// An object reference as a value for calls by name: {"$ref": [world, slot, generation]}, or null.
json refToJson(const RefBase& ref);
RefBase refFromJson(const json& value);

// An enumeration argument given by number, or by the name of a value of the registered enumeration
// `type`; nothing when it is neither.
std::optional<int> enumArgument(std::type_index type, const json& value);

struct MethodInfo {
    std::string name;
    std::vector<ArgKind> args;
    bool isStatic = false;
    // Throws what the method throws; argument conversion has been checked by accepts().
    std::function<void(Component*, const std::vector<json>&)> invoke;
    // The C++ type of each argument: an enumeration argument is named by it.
    std::vector<std::type_index> argTypes;
    // Whether these values can be passed; exact: integers do not stand in for floats.
    bool accepts(const std::vector<json>& values, bool exact) const;
};

struct RecordInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::type_index baseType = typeid(void);
    std::function<void(void*, const void*)> copy;
    // Own fields first, then the registered base's.
    const FieldInfo* findField(const std::string& name) const;
    std::vector<const FieldInfo*> allFields() const;
    const RecordInfo* base() const;
};

struct ClassInfo : RecordInfo {
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::function<bool(const Component*)> isInstance;
    std::multimap<std::string, MethodInfo> methods;
    bool registered = false;  // false for a class the engine only saw in use

    // The overload of `name` that takes `values` (exact match preferred), or nullptr.
    const MethodInfo* findMethod(const std::string& name, const std::vector<json>& values) const;
    bool hasMethod(const std::string& name) const;
    const ClassInfo* baseClass() const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* nameOf(int value) const;
    const int* valueOf(const std::string& name) const;
};

class Registry {
public:
    static Registry& instance();
    ClassInfo& classFor(std::type_index type);  // created on first use
    const ClassInfo* findClass(const std::string& name) const;
    const ClassInfo* findClass(std::type_index type) const;
    RecordInfo* findRecord(std::type_index type);
    RecordInfo& recordFor(std::type_index type);
    EnumInfo& enumFor(std::type_index type);
    const EnumInfo* findEnum(std::type_index type) const;
    void nameClass(ClassInfo& info, const std::string& name);
    std::vector<const ClassInfo*> classes() const;

private:
    std::map<std::type_index, std::unique_ptr<ClassInfo>> classes_;
    std::map<std::string, ClassInfo*> byName_;
    std::map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

// Calls into game code the way the engine always does: a scene-data error (or any other error)
// ends this step with one error line naming the object, component and member, and nothing else.
// Returns false when the call failed.
// (A template, so the per-frame calls of every component cost no function object.)
void reportCallError(const Component* component, std::string_view member, const char* what);
void reportCallError(std::string_view where, const char* what);

template <class F>
bool guardedCall(const Component* component, std::string_view member, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportCallError(component, member, e.what());
    } catch (...) {
        reportCallError(component, member, "unknown error");
    }
    return false;
}

template <class F>
bool guardedCall(std::string_view where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportCallError(where, e.what());
    } catch (...) {
        reportCallError(where, "unknown error");
    }
    return false;
}

// Invokes a registered method by name with values; writes an error line and returns false when the
// method does not exist for these values or fails.
bool callByName(Component& component, const std::string& method, const std::vector<json>& args = {});

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsList<List<T>> : std::true_type { using Element = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<std::shared_ptr<const T>> : std::true_type { using Type = T; };

}  // namespace detail

template <class T> const FieldType* fieldType();
template <class T> ClassInfo& classOf();

namespace detail {

struct IntType : FieldType {
    std::string name() const override { return "int"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override { return *static_cast<const int*>(f); }
};
struct FloatType : FieldType {
    std::string name() const override { return "float"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override { return *static_cast<const float*>(f); }
};
struct DoubleType : FieldType {
    std::string name() const override { return "double"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override { return *static_cast<const double*>(f); }
};
struct BoolType : FieldType {
    std::string name() const override { return "bool"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override { return *static_cast<const bool*>(f); }
};
struct StringType : FieldType {
    std::string name() const override { return "string"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override { return *static_cast<const std::string*>(f); }
};
struct Vec3Type : FieldType {
    std::string name() const override { return "vector3"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override;
};
struct Vec2Type : FieldType {
    std::string name() const override { return "vector2"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override;
};
struct ColorType : FieldType {
    std::string name() const override { return "colour"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override;
};
struct EventType : FieldType {
    std::string name() const override { return "event"; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override;
    void visitRefs(void* f, const std::function<void(RefBase&)>& fn) const override;
};

// Enumerations are stored as their underlying int; data names them by name or number.
struct EnumType : FieldType {
    std::type_index type;
    explicit EnumType(std::type_index t) : type(t) {}
    const EnumInfo& info() const;
    std::string name() const override { return info().name; }
    void read(void* f, const json& v, LoadContext&) const override;
    json write(const void* f) const override;
    bool equals(const void* f, const json& expected) const override;
};

struct RefTypeBase : FieldType {
    std::function<const ClassInfo*()> target;  // nullptr result: Object
    std::string name() const override;
    void read(void* f, const json& v, LoadContext& ctx) const override;
    json write(const void* f) const override;
    bool equals(const void* f, const json& expected) const override;
    void visitRefs(void* f, const std::function<void(RefBase&)>& fn) const override { fn(*static_cast<RefBase*>(f)); }
    Object* referencedObject(const void* f) const override;
};

template <class T>
struct RefType : RefTypeBase {
    RefType() {
        if constexpr (std::is_same_v<T, Object>)
            target = [] { return static_cast<const ClassInfo*>(nullptr); };
        else
            target = [] { return static_cast<const ClassInfo*>(&classOf<T>()); };
    }
};

template <class V>
struct ListType : FieldType {
    using E = typename IsList<V>::Element;
    std::string name() const override { return "list of " + fieldType<E>()->name(); }
    void read(void* f, const json& v, LoadContext& ctx) const override {
        if (!v.is_array()) throw FieldError("expected a list, found " + std::string(v.type_name()));
        V& list = *static_cast<V*>(f);
        list.clear();
        list.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                fieldType<E>()->read(&static_cast<std::vector<E>&>(list)[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    json write(const void* f) const override {
        json out = json::array();
        for (const E& e : static_cast<const std::vector<E>&>(*static_cast<const V*>(f)))
            out.push_back(fieldType<E>()->write(&e));
        return out;
    }
    void visitRefs(void* f, const std::function<void(RefBase&)>& fn) const override {
        for (E& e : static_cast<std::vector<E>&>(*static_cast<V*>(f))) fieldType<E>()->visitRefs(&e, fn);
    }
    const FieldType* elementType() const override { return fieldType<E>(); }
    std::size_t size(const void* f) const override { return static_cast<const V*>(f)->size(); }
    void* element(void* f, std::size_t i) const override {
        auto& list = static_cast<std::vector<E>&>(*static_cast<V*>(f));
        return i < list.size() ? &list[i] : nullptr;
    }
};

// Fields of a registered record type (a plain struct with fields of its own).
struct RecordType : FieldType {
    std::type_index type;
    explicit RecordType(std::type_index t) : type(t) {}
    const RecordInfo& info() const;
    std::string name() const override { return info().name; }
    void read(void* f, const json& v, LoadContext& ctx) const override;
    json write(const void* f) const override;
    bool equals(const void* f, const json& expected) const override;
    void visitRefs(void* f, const std::function<void(RefBase&)>& fn) const override;
    const RecordInfo* record() const override { return &info(); }
};

// Assets are shared, immutable and loaded once per path; data names them by their path under data/.
template <class A>
struct AssetType : FieldType {
    std::string name() const override { return A::kindName; }
    static std::shared_ptr<const void> load(const std::string& path, const std::string& file) {
        return A::load(path, file);
    }
    void read(void* f, const json& v, LoadContext& ctx) const override {
        auto& slot = *static_cast<std::shared_ptr<const A>*>(f);
        if (v.is_null()) { slot.reset(); return; }
        if (!v.is_string()) throw FieldError("expected the path of " + name() + ", found " + v.type_name());
        slot = std::static_pointer_cast<const A>(ctx.loadAsset(typeid(A), v.get<std::string>(), &load));
    }
    json write(const void* f) const override {
        const auto& slot = *static_cast<const std::shared_ptr<const A>*>(f);
        return slot ? json(slot->path) : json(nullptr);
    }
};

}  // namespace detail

template <class T>
const FieldType* fieldType() {
    if constexpr (std::is_same_v<T, int>) { static detail::IntType t; return &t; }
    else if constexpr (std::is_same_v<T, float>) { static detail::FloatType t; return &t; }
    else if constexpr (std::is_same_v<T, double>) { static detail::DoubleType t; return &t; }
    else if constexpr (std::is_same_v<T, bool>) { static detail::BoolType t; return &t; }
    else if constexpr (std::is_same_v<T, std::string>) { static detail::StringType t; return &t; }
    else if constexpr (std::is_same_v<T, glm::vec3>) { static detail::Vec3Type t; return &t; }
    else if constexpr (std::is_same_v<T, glm::vec2>) { static detail::Vec2Type t; return &t; }
    else if constexpr (std::is_same_v<T, Color>) { static detail::ColorType t; return &t; }
    else if constexpr (std::is_same_v<T, Event>) { static detail::EventType t; return &t; }
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "enumerations in data are int-sized");
        static detail::EnumType t(typeid(T)); return &t;
    }
    else if constexpr (detail::IsRef<T>::value) { static detail::RefType<typename detail::IsRef<T>::Target> t; return &t; }
    else if constexpr (detail::IsList<T>::value) { static detail::ListType<T> t; return &t; }
    else if constexpr (detail::IsAsset<T>::value) { static detail::AssetType<typename detail::IsAsset<T>::Type> t; return &t; }
    else { static detail::RecordType t(typeid(T)); return &t; }
}

namespace detail {

template <class A> ArgKind argKind() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, Ref<Object>>) return ArgKind::Object;
    else if constexpr (std::is_enum_v<D>) return ArgKind::Enum;
    else {
        static_assert(std::is_same_v<D, std::string>,
                      "methods by name take int, float, bool, string, an enumeration or Ref<Object>");
        return ArgKind::String;
    }
}

template <class A> std::decay_t<A> argFrom(const json& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string>) return v.get<std::string>();
    else if constexpr (std::is_same_v<D, Ref<Object>>) {
        Ref<Object> r;
        static_cast<RefBase&>(r) = refFromJson(v);
        return r;
    }
    else if constexpr (std::is_enum_v<D>) {
        auto n = enumArgument(typeid(D), v);
        if (!n) throw FieldError(v.dump() + " is not a value of the enumeration");
        return static_cast<D>(*n);
    }
    else return v.get<D>();
}

}  // namespace detail

// Fills a record's (or class's) description; used inside the registration macros.
template <class T, class Info>
class Describer {
public:
    explicit Describer(Info& info) : info_(info) {}

    template <class F, class C>
    Describer& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(FieldInfo{name, fieldType<F>(),
                                         [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }
    template <class B>
    Describer& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType = typeid(B);
        return *this;
    }
    template <class R, class C, class... A>
    Describer& method(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(std::is_base_of_v<Component, T>, "only components have methods by name");
        MethodInfo m{name, {detail::argKind<A>()...}, false, {}, {std::type_index(typeid(std::decay_t<A>))...}};
        m.invoke = [fn](Component* c, const std::vector<json>& args) {
            invokeWith(static_cast<T*>(c), fn, args, std::index_sequence_for<A...>{});
        };
        info_.methods.emplace(name, std::move(m));
        return *this;
    }
    template <class R, class... A>
    Describer& staticMethod(const char* name, R (*fn)(A...)) {
        MethodInfo m{name, {detail::argKind<A>()...}, true, {}, {std::type_index(typeid(std::decay_t<A>))...}};
        m.invoke = [fn](Component*, const std::vector<json>& args) {
            callStatic(fn, args, std::index_sequence_for<A...>{});
        };
        info_.methods.emplace(name, std::move(m));
        return *this;
    }

private:
    template <class R, class C, class... A, std::size_t... I>
    static void invokeWith(T* self, R (C::*fn)(A...), const std::vector<json>& args, std::index_sequence<I...>) {
        (self->*fn)(detail::argFrom<A>(args[I])...);
    }
    template <class R, class... A, std::size_t... I>
    static void callStatic(R (*fn)(A...), const std::vector<json>& args, std::index_sequence<I...>) {
        fn(detail::argFrom<A>(args[I])...);
    }
    Info& info_;
};

// The class entry of T with what every component class has: creation, copying and the type test.
template <class T>
ClassInfo& classOf() {
    ClassInfo& info = Registry::instance().classFor(typeid(T));
    if (!info.create) {
        if constexpr (std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T>)
            info.clone = [](const Component& c) { return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c))); };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    }
    return info;
}

template <class T>
bool registerComponent(const char* name, void (*describe)(Describer<T, ClassInfo>&)) {
    ClassInfo& info = classOf<T>();
    Registry::instance().nameClass(info, name);
    info.registered = true;
    Describer<T, ClassInfo> d(info);
    describe(d);
    return true;
}

template <class T>
bool registerRecord(const char* name, void (*describe)(Describer<T, RecordInfo>&)) {
    RecordInfo& info = Registry::instance().recordFor(typeid(T));
    info.name = name;
    info.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    Describer<T, RecordInfo> d(info);
    describe(d);
    return true;
}

template <class E>
bool registerEnum(const char* name, std::vector<std::pair<std::string, int>> values) {
    EnumInfo& info = Registry::instance().enumFor(typeid(E));
    info.name = name;
    info.values = std::move(values);
    return true;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Registers a component class under its data-facing name; the block that follows fills `d`:
//   ENGINE_COMPONENT(Loading, "Loading") { d.field("loadingBar", &Loading::loadingBar); }
#define ENGINE_COMPONENT(Type, Name)                                                                  \
    static void ENGINE_CONCAT(engineDescribe_, __LINE__)(::engine::Describer<Type, ::engine::ClassInfo>&); \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) =                    \
        ::engine::registerComponent<Type>(Name, &ENGINE_CONCAT(engineDescribe_, __LINE__));            \
    static void ENGINE_CONCAT(engineDescribe_, __LINE__)([[maybe_unused]] ::engine::Describer<Type, ::engine::ClassInfo>& d)

#define ENGINE_RECORD(Type, Name)                                                                     \
    static void ENGINE_CONCAT(engineDescribe_, __LINE__)(::engine::Describer<Type, ::engine::RecordInfo>&); \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) =                    \
        ::engine::registerRecord<Type>(Name, &ENGINE_CONCAT(engineDescribe_, __LINE__));               \
    static void ENGINE_CONCAT(engineDescribe_, __LINE__)([[maybe_unused]] ::engine::Describer<Type, ::engine::RecordInfo>& d)

#define ENGINE_ENUM(Type, Name, ...)                                                                  \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) =                    \
        ::engine::registerEnum<Type>(Name, __VA_ARGS__)
