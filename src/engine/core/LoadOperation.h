#pragma once
// A scene load in the background: progress, done, and the activation gate that holds it at 0.9.

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadOperation {
public:
    // 0..0.9 while the file is read and parsed, 0.9 while activation is held, 1 once done.
    float progress() const { return progress_; }
    // True once the new scene is loaded and active.
    bool done() const { return done_; }
    void allowActivation(bool allow) { allow_ = allow; }
    bool activationAllowed() const { return allow_; }
    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }
    // The file could not be read or built; the load never completes.
    bool failed() const { return failed_; }

private:
    friend class SceneLoader;
    std::string sceneName_;
    int buildIndex_ = -1;
    std::string file_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allow_ = true;
    bool failed_ = false;
    std::shared_ptr<const nlohmann::json> document_;  // set once parsed
    std::future<std::shared_ptr<const nlohmann::json>> parse_;
    std::shared_ptr<std::atomic<float>> parsed_ = std::make_shared<std::atomic<float>>(0.0f);
};

}  // namespace engine
