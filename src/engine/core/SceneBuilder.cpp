// Builds detached object trees from scene and template documents in two passes: objects and
// components first, then field values, so references can point anywhere in the file.

#include "engine/core/SceneBuilder.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys{"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children"};
    return keys;
}

glm::vec3 vec3Of(const nlohmann::json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw FieldError(what + ": expected a list of 3 numbers, found " + v.dump());
    return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

}  // namespace

std::string readTextFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw SceneFileError(file + ": cannot be read");
    auto size = static_cast<std::size_t>(in.tellg());
    in.seekg(0);
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) throw SceneFileError(file + ": cannot be read");
    return text;
}

struct SceneBuilder::Pending {
    Component* component;
    const nlohmann::json* definition;
    std::string objectPath;
};

namespace {

class FileContext : public LoadContext {
public:
    FileContext(World& world, const std::map<std::string, Object*>& paths) : world_(world), paths_(paths) {}

    Object* resolveObject(const json& value) override {
        if (value.is_null()) return nullptr;
        if (value.is_string()) {
            auto it = paths_.find(value.get<std::string>());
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
        if (path.empty() || path.find("..") != std::string::npos || path[0] == '/')
            throw FieldError("the asset path \"" + path + "\" must name a file under data/");
        try {
            return world_.asset(type, path, load);
        } catch (const std::exception& e) {
            throw FieldError("the asset \"" + path + "\" could not be loaded: " + e.what());
        }
    }

private:
    World& world_;
    const std::map<std::string, Object*>& paths_;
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
    std::map<std::string, Object*> paths;
    std::vector<Pending> pending;
    Registry& registry = Registry::instance();

    auto fail = [&](const std::string& objectPath, const std::string& what) {
        for (Object* r : roots) world_.discardDetached(r);
        throw SceneFileError(file_ + ": " + (objectPath.empty() ? where : objectPath) + ": " + what);
    };

    std::function<Object*(const nlohmann::json&, Object*, const std::string&, const std::string&)> make =
        [&](const nlohmann::json& def, Object* parent, const std::string& parentPath, const std::string& slot) -> Object* {
        if (!def.is_object() || !def.contains("name") || !def["name"].is_string())
            fail(parentPath, slot + ": an object needs a \"name\" string");
        std::string name = def["name"].get<std::string>();
        if (name.empty() || name.find('/') != std::string::npos)
            fail(parentPath, slot + ": the name \"" + name + "\" must be non-empty and hold no '/'");
        std::string path = parentPath + "/" + name;
        Object* o = world_.newObject(name);
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
        } else {
            roots.push_back(o);
        }
        paths.emplace(path, o);
        for (const auto& [key, value] : def.items())
            if (!objectKeys().count(key)) fail(path, "unknown key \"" + key + "\"");
        try {
            if (def.contains("tag")) {
                if (!def["tag"].is_string()) throw FieldError("tag: expected a string");
                o->tag = def["tag"].get<std::string>();
            }
            if (def.contains("layer")) {
                const auto& l = def["layer"];
                if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
                    throw FieldError("layer: expected an integer 0..31, found " + l.dump());
                o->layer = l.get<int>();
            }
            if (def.contains("active")) {
                if (!def["active"].is_boolean()) throw FieldError("active: expected true or false");
                o->ownActive_ = def["active"].get<bool>();
            }
            if (def.contains("position")) o->localPosition = vec3Of(def["position"], "position");
            if (def.contains("rotation")) o->localRotation = glm::quat(glm::radians(vec3Of(def["rotation"], "rotation")));
            if (def.contains("scale")) o->localScale = vec3Of(def["scale"], "scale");
        } catch (const FieldError& e) {
            fail(path, e.what());
        }
        if (def.contains("components")) {
            const auto& list = def["components"];
            if (!list.is_array()) fail(path, "components: expected a list");
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& c = list[i];
                std::string at = "components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    fail(path, at + ": a component needs a \"type\" string");
                std::string type = c["type"].get<std::string>();
                const ClassInfo* info = registry.findClass(type);
                if (!info || !info->create) fail(path, at + ": no component class \"" + type + "\"");
                std::unique_ptr<Component> comp = info->create();
                Component* raw = comp.get();
                world_.registerComponent(*o, *raw);
                o->components_.push_back(std::move(comp));
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) fail(path, type + ".enabled: expected true or false");
                    raw->enabled_ = c["enabled"].get<bool>();
                }
                pending.push_back(Pending{raw, &c, path});
            }
        }
        if (def.contains("children")) {
            const auto& list = def["children"];
            if (!list.is_array()) fail(path, "children: expected a list");
            for (std::size_t i = 0; i < list.size(); ++i)
                make(list[i], o, path, "children[" + std::to_string(i) + "]");
        }
        return o;
    };

    for (std::size_t i = 0; i < objects.size(); ++i) make(objects[i], nullptr, "", where + "[" + std::to_string(i) + "]");

    FileContext context(world_, paths);
    for (const Pending& p : pending) {
        const ClassInfo& info = p.component->classInfo();
        for (const auto& [key, value] : p.definition->items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = info.findField(key);
            if (!field) fail(p.objectPath, info.name + "." + key + ": " + info.name + " has no field \"" + key + "\"");
            try {
                field->type->read(field->address(p.component), value, context);
            } catch (const FieldError& e) {
                fail(p.objectPath, info.name + "." + key + ": " + e.what());
            }
        }
    }
    return roots;
}

}  // namespace engine
