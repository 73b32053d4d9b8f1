#pragma once
// Selectors of the scenario language: which object, component or field a line means.
//   Scene:/Path/To/Object      an object by its path in a loaded scene (active or not)
//   Type                       the first live component of that registered class
//   Type[path=value]           the first live one whose field (path) equals the value
//   Type.path                  a field of that component; a path goes through records, lists and
//                              references to components: popups[0].panel, backCamera.farClip. As an
//                              object, the one the reference field points to.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
class FieldType;
class Object;
class World;
struct ClassInfo;
}  // namespace engine

namespace app {

// A selector that can never select anything: malformed, or naming a class or field that does not
// exist. The line that holds it is a bad line.
class SelectorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One step of a field path: a field name and the list indices that follow it.
struct FieldStep {
    std::string name;
    std::vector<std::size_t> indices;
};

// Parses "popups[0].panel" (throws SelectorError on bad syntax).
std::vector<FieldStep> parseFieldPath(const std::string& text);

// A field found in a live component: its address and how to read it.
struct FieldSlot {
    void* address = nullptr;
    const engine::FieldType* type = nullptr;
};

class Selector {
public:
    // Checks the syntax and that the class and fields exist; throws SelectorError.
    static Selector parse(const std::string& text);

    // The selected object, or nullptr with `found` saying what was found instead.
    engine::Object* object(const engine::World& world, std::string& found) const;
    // The field a Type.path selector ends in; address null with `found` saying why.
    FieldSlot field(const engine::World& world, std::string& found) const;
    // The component a Type or Type[...] selector (without a path) picks; null with `found`.
    engine::Component* component(const engine::World& world, std::string& found) const;

    const std::string& text() const { return text_; }
    bool hasPath() const { return !path_.empty(); }
    bool isScenePath() const { return !sceneName_.empty(); }

private:
    Selector() = default;
    std::string text_;
    std::string sceneName_, objectPath_;  // Scene:/Path
    const engine::ClassInfo* cls_ = nullptr;
    std::vector<FieldStep> where_;
    nlohmann::json whereValue_;
    std::vector<FieldStep> path_;
    const engine::FieldType* finalType_ = nullptr;
};

// Walks a field path from a component; address null with `found` saying where it stopped (an index
// past the end, an empty reference to a component). The path must have been checked against the component's class.
FieldSlot walkFieldPath(engine::Component& component, const std::vector<FieldStep>& path, std::string& found);

}  // namespace app
