#pragma once
// Builds object trees from scene and template documents, refusing bad data with the file, the object
// path and the field.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class World;

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text of a data file; SceneFileError naming the file and what is wrong (missing, a
// folder, unreadable). `progress` (when given) hears the share read so far, 0..1, as it comes in.
std::string readTextFile(const std::string& file, const std::function<void(float)>& progress = {});
// A data file read and parsed as JSON; SceneFileError naming the file for either fault.
nlohmann::json readJsonFile(const std::string& file, const std::function<void(float)>& progress = {});

// Whether a data value is a layer number: an integer 0..31 as written, whatever its width.
bool isLayerNumber(const nlohmann::json& value);

// Whether data names a file under data/ with `path`: relative, and with no ".." that could climb out.
// Asset and template paths are both checked with it.
bool isDataPath(const std::string& path);
// The asset at `path` under data/, through the world's cache; FieldError when the path is not a data
// path or the file cannot be loaded.
std::shared_ptr<const void> loadDataAsset(World& world, std::type_index type, const std::string& path,
                                          std::shared_ptr<const void> (*load)(const std::string&, const std::string&));

// A scene document: {"objects": [OBJECT, ...]}; a template document: {"object": OBJECT}.
// OBJECT: {"name", "tag"?, "layer"?, "active"?, "position"?, "rotation"? (Euler degrees), "scale"?,
//          "components"?: [{"type": CLASS, "enabled"?: bool, FIELD: VALUE, ...}], "children"?: [OBJECT]}
// Objects nest at most kMaxObjectDepth levels (a root is level 1), so that every walk of a tree
// made from data stays well within the stack.
// A reference is "/Root/Child" (an object of the same file; a component field takes the first
// component of its type there) or {"template": "templates/X.json"}; an asset is its path under data/.
class SceneBuilder {
public:
    static constexpr int kMaxObjectDepth = 256;

    SceneBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

    // Detached roots (not live, no hooks run); on error nothing is left behind and SceneFileError
    // names what was wrong and where.
    std::vector<Object*> buildScene(const nlohmann::json& document);
    Object* buildTemplate(const nlohmann::json& document);

private:
    struct Pending;
    std::vector<Object*> build(const nlohmann::json& objects, const std::string& where);
    World& world_;
    std::string file_;
};

}  // namespace engine
