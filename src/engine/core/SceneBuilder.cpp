// Builds detached object trees from scene and template documents in two passes: objects and
// components first, then field values, so references can point anywhere in the file.

#include "engine/core/SceneBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory_resource>
#include <string_view>
#include <unordered_map>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

namespace {

glm::vec3 vec3Of(const nlohmann::json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw FieldError(what + ": expected a list of 3 numbers, found " + v.dump());
    return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// A key compared with a literal, the length first: most keys differ in length.
template <std::size_t N>
bool is(const std::string& key, const char (&literal)[N]) {
    return key.size() == N - 1 && std::char_traits<char>::compare(key.data(), literal, N - 1) == 0;
}

}  // namespace

std::string readTextFile(const std::string& file, const std::function<void(float)>& progress) {
    // Asked first: a folder opens as a stream on some systems and then reads as nonsense.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) throw SceneFileError(file + ": no such file");
    if (status.type() == std::filesystem::file_type::directory) throw SceneFileError(file + ": a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (error || !in) throw SceneFileError(file + ": cannot be read");
    // Read in pieces to its end, so that progress can be seen while a large file comes in; the size
    // told beforehand only guides the progress.
    const auto told = std::filesystem::file_size(file, error);
    const double expected = error ? 0.0 : static_cast<double>(told);
    std::string text;
    char piece[1 << 16];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (progress && expected > 0.0) progress(static_cast<float>(std::min(1.0, static_cast<double>(text.size()) / expected)));
    }
    if (in.bad()) throw SceneFileError(file + ": cannot be read");
    return text;
}

nlohmann::json readJsonFile(const std::string& file, const std::function<void(float)>& progress) {
    std::string text = readTextFile(file, progress);
    if (auto fault = jsonNestingFault(text)) throw SceneFileError(file + ": " + *fault);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw SceneFileError(file + ": not valid JSON: " + e.what());
    }
}

bool isLayerNumber(const nlohmann::json& value) {
    const std::optional<int> n = intOf(value);
    return n && *n >= 0 && *n <= 31;
}

bool isDataPath(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos &&
           !std::filesystem::path(path).has_root_path();
}

std::shared_ptr<const void> loadDataAsset(World& world, std::type_index type, const std::string& path,
                                          std::shared_ptr<const void> (*load)(const std::string&, const std::string&)) {
    if (!isDataPath(path)) throw FieldError("the asset path \"" + path + "\" must name a file under data/");
    try {
        return world.asset(type, path, load);
    } catch (const std::exception& e) {
        throw FieldError("the asset \"" + path + "\" could not be loaded: " + e.what());
    }
}

struct SceneBuilder::Pending {
    Component* component;
    const nlohmann::json* definition;
    std::string_view objectPath;  // a key of the path table, which outlives the pending list
};

namespace {

// Objects of one file by their path; the paths live in the build's arena, as do the table's nodes.
using PathTable = std::pmr::unordered_map<std::string_view, Object*>;

class FileContext : public LoadContext {
public:
    FileContext(World& world, const PathTable& paths) : world_(world), paths_(paths) {}

    Object* resolveObject(const json& value) override {
        if (value.is_null()) return nullptr;
        if (value.is_string()) {
            auto it = paths_.find(std::string_view(value.get_ref<const std::string&>()));
            if (it == paths_.end()) throw FieldError("no object " + value.dump() + " in this file");
            return it->second;
        }
        if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
            try {
                return world_.loadTemplate(value["template"].get<std::string>());
            } catch (const SceneFileError& e) {
                throw FieldError(std::string("the template could not be loaded: ") + e.what());
            }
        }
        throw FieldError("expected a reference (\"/Path/To/Object\" or {\"template\": \"...\"}), found " + value.dump());
    }

    std::shared_ptr<const void> loadAsset(std::type_index type, const std::string& path, AssetLoader load) override {
        return loadDataAsset(world_, type, path, load);
    }

private:
    World& world_;
    const PathTable& paths_;
};

}  // namespace

std::vector<Object*> SceneBuilder::buildScene(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        throw SceneFileError(file_ + ": a scene file is {\"objects\": [...]}");
    for (const auto& [key, value] : document.items())
        if (key != "objects") throw SceneFileError(file_ + ": unknown key \"" + key + "\"");
    return build(document["objects"], "objects");
}

Object* SceneBuilder::buildTemplate(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("object") || !document["object"].is_object() || document.size() != 1)
        throw SceneFileError(file_ + ": a template file is {\"object\": {...}}");
    return build(nlohmann::json::array({document["object"]}), "object").front();
}

std::vector<Object*> SceneBuilder::build(const nlohmann::json& objects, const std::string& where) {
    std::vector<Object*> roots;
    std::pmr::monotonic_buffer_resource arena;
    PathTable paths(&arena);
    std::vector<Pending> pending;
    Registry& registry = Registry::instance();

    auto fail = [&](std::string_view objectPath, const std::string& what) {
        for (Object* r : roots) world_.discardDetached(r);
        throw SceneFileError(file_ + ": " + (objectPath.empty() ? where : std::string(objectPath)) + ": " + what);
    };
    // Where an object or component sits in its list, written out only for an error line.
    auto slotName = [](const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; };

    // The classes this file named so far: a file names few, many times.
    std::vector<std::pair<const std::string*, const ClassInfo*>> classesSeen;
    FileContext context(world_, paths);
    // Each class's fields (its own, then its bases'), looked up once per build rather than per value.
    std::unordered_map<const ClassInfo*, std::vector<const FieldInfo*>> fieldsOf;
    // Reads a component's field values. The first pass, while its definition is at hand, gives up
    // (returns false) at the first value it cannot read yet; the second reports what fails.
    auto readFields = [&](const Pending& p, bool firstPass) {
        const ClassInfo& info = p.component->classInfo();
        auto known = fieldsOf.find(&info);
        if (known == fieldsOf.end()) known = fieldsOf.emplace(&info, info.allFields()).first;
        const std::vector<const FieldInfo*>& fields = known->second;
        for (auto it = p.definition->begin(); it != p.definition->end(); ++it) {
            const std::string& key = it.key();
            if (is(key, "type") || is(key, "enabled")) continue;
            const FieldInfo* field = nullptr;
            for (const FieldInfo* f : fields)
                if (f->name == key) {
                    field = f;
                    break;
                }
            if (!field) {
                if (firstPass) return false;
                fail(p.objectPath, info.name + "." + key + ": " + info.name + " has no field \"" + key + "\"");
            }
            try {
                field->type->read(field->address(p.component), it.value(), context);
            } catch (const std::exception& e) {
                // A field error, or whatever else a type's reader let through (a JSON library
                // error), is reported with the file, the object and the field.
                if (firstPass) return false;
                fail(p.objectPath, info.name + "." + key + ": " + e.what());
            }
        }
        return true;
    };

    // The level of the object being made, a root being 1: the build recurses once a level.
    int depth = 1;
    // One pass over each object's keys finds its parts; the parts are then read in a fixed order.
    std::function<Object*(const nlohmann::json&, Object*, std::string_view, const std::string&, std::size_t)> make =
        [&](const nlohmann::json& def, Object* parent, std::string_view parentPath, const std::string& list,
            std::size_t index) -> Object* {
        const nlohmann::json *nameValue = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr,
                             *position = nullptr, *rotation = nullptr, *scale = nullptr, *components = nullptr,
                             *children = nullptr;
        const std::string* unknown = nullptr;
        if (def.is_object()) {
            for (auto it = def.begin(); it != def.end(); ++it) {
                const std::string& key = it.key();
                const nlohmann::json* value = &it.value();
                if (is(key, "name")) nameValue = value;
                else if (is(key, "components")) components = value;
                else if (is(key, "children")) children = value;
                else if (is(key, "position")) position = value;
                else if (is(key, "rotation")) rotation = value;
                else if (is(key, "scale")) scale = value;
                else if (is(key, "tag")) tag = value;
                else if (is(key, "layer")) layer = value;
                else if (is(key, "active")) active = value;
                else if (!unknown) unknown = &key;
            }
        }
        if (!nameValue || !nameValue->is_string())
            fail(parentPath, slotName(list, index) + ": an object needs a \"name\" string");
        const std::string& name = nameValue->get_ref<const std::string&>();
        if (name.empty() || name.find('/') != std::string::npos)
            fail(parentPath, slotName(list, index) + ": the name \"" + name + "\" must be non-empty and hold no '/'");
        Object* o = world_.newObject(name);
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
        } else {
            roots.push_back(o);
        }
        const std::size_t length = parentPath.size() + 1 + name.size();
        char* chars = static_cast<char*>(arena.allocate(length, 1));
        std::memcpy(chars, parentPath.data(), parentPath.size());
        chars[parentPath.size()] = '/';
        std::memcpy(chars + parentPath.size() + 1, name.data(), name.size());
        const std::string_view path = paths.emplace(std::string_view(chars, length), o).first->first;
        if (unknown) fail(path, "unknown key \"" + *unknown + "\"");
        try {
            if (tag) {
                if (!tag->is_string()) throw FieldError("tag: expected a string");
                o->tag = tag->get<std::string>();
            }
            if (layer) {
                const auto& l = *layer;
                if (!isLayerNumber(l)) throw FieldError("layer: expected an integer 0..31, found " + l.dump());
                o->layer = *intOf(l);
            }
            if (active) {
                if (!active->is_boolean()) throw FieldError("active: expected true or false");
                o->ownActive_ = active->get<bool>();
            }
            if (position) o->localPosition = vec3Of(*position, "position");
            if (rotation) o->localRotation = glm::quat(glm::radians(vec3Of(*rotation, "rotation")));
            if (scale) o->localScale = vec3Of(*scale, "scale");
        } catch (const FieldError& e) {
            fail(path, e.what());
        }
        if (components) {
            if (!components->is_array()) fail(path, "components: expected a list");
            o->components_.reserve(components->size());
            for (std::size_t i = 0; i < components->size(); ++i) {
                const auto& c = (*components)[i];
                const nlohmann::json *type = nullptr, *enabled = nullptr;
                if (c.is_object())
                    for (auto it = c.begin(); it != c.end(); ++it) {
                        if (is(it.key(), "type")) type = &it.value();
                        else if (is(it.key(), "enabled")) enabled = &it.value();
                    }
                if (!type || !type->is_string())
                    fail(path, slotName("components", i) + ": a component needs a \"type\" string");
                const std::string& typeName = type->get_ref<const std::string&>();
                const ClassInfo* info = nullptr;
                for (const auto& [knownName, knownInfo] : classesSeen)
                    if (*knownName == typeName) {
                        info = knownInfo;
                        break;
                    }
                if (!info && (info = registry.findClass(typeName))) classesSeen.emplace_back(&typeName, info);
                if (!info || !info->create) fail(path, slotName("components", i) + ": no component class \"" + typeName + "\"");
                std::unique_ptr<Component> comp = info->create();
                Component* raw = comp.get();
                world_.registerComponent(*o, *raw, info);
                o->components_.push_back(std::move(comp));
                if (enabled) {
                    if (!enabled->is_boolean()) fail(path, typeName + ".enabled: expected true or false");
                    raw->enabled_ = enabled->get<bool>();
                }
                Pending read{raw, &c, path};
                if (!readFields(read, true)) pending.push_back(read);
            }
        }
        if (children) {
            if (!children->is_array()) fail(path, "children: expected a list");
            if (!children->empty() && depth == kMaxObjectDepth)
                fail(path, "children: objects nest at most " + std::to_string(kMaxObjectDepth) + " levels deep");
            o->children_.reserve(children->size());
            ++depth;
            for (std::size_t i = 0; i < children->size(); ++i) make((*children)[i], o, path, "children", i);
            --depth;
        }
        return o;
    };

    try {
        for (std::size_t i = 0; i < objects.size(); ++i) make(objects[i], nullptr, "", where, i);

        // What the first pass left: components with a reference to an object made later in the file
        // (or a fault, which this pass reports). Reads replace whole fields, so reading again is safe.
        for (const Pending& p : pending) readFields(p, false);
    } catch (const SceneFileError&) {
        throw;  // reported, and the trees are gone already
    } catch (const std::exception& e) {
        // Anything else (a component's constructor, memory) still leaves nothing half-built behind.
        for (Object* r : roots) world_.discardDetached(r);
        throw SceneFileError(file_ + ": " + where + ": " + e.what());
    }
    return roots;
}

}  // namespace engine
