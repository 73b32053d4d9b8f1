#pragma once
// A loaded scene: its name, build index and root objects in order.

#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 for the scene of objects kept across changes
    const std::vector<Object*>& roots() const { return roots_; }
    Object* findPath(const std::string& path) const;  // "/Root/Child"

private:
    friend class World;
    friend class Object;
    friend class SceneLoader;
    std::string name_;
    int buildIndex_;
    std::vector<Object*> roots_;
    bool unloading_ = false;  // its objects are being destroyed: nothing new may join it
};

}  // namespace engine
