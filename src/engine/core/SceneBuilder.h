#pragma once
// Builds object trees from scene and template documents, refusing bad data with the file, the object
// path and the field.

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class World;

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text of a data file; SceneFileError when it cannot be read.
std::string readTextFile(const std::string& file);

// A scene document: {"objects": [OBJECT, ...]}; a template document: {"object": OBJECT}.
// OBJECT: {"name", "tag"?, "layer"?, "active"?, "position"?, "rotation"? (Euler degrees), "scale"?,
//          "components"?: [{"type": CLASS, "enabled"?: bool, FIELD: VALUE, ...}], "children"?: [OBJECT]}
// A reference is "/Root/Child" (an object of the same file; a component field takes the first
// component of its type there) or {"template": "templates/X.json"}; an asset is its path under data/.
class SceneBuilder {
public:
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
