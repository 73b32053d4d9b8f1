#pragma once
// A small game for the runner's tests: registered probe components and a data folder of two scenes
// in a temporary folder.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"

namespace apptest {

enum class Mood { Calm, Scared };

struct Popup {
    engine::Ref<engine::Object> panel;
    int weight = 0;
};

// Logs "timer rang" and the analytics event "timer_rang" once `delay` seconds of scaled time passed;
// with `quits` set it then quits the app.
class Timer : public engine::Component {
public:
    float delay = 1.0f;
    float elapsed = 0.0f;
    bool rang = false;
    bool quits = false;
    void onFrame() override;
};

// Records what the scenario does to it; its methods are what `call` lines reach.
class Probe : public engine::Component {
public:
    std::string word;
    int count = 0;
    float amount = 0.0f;
    Mood mood = Mood::Calm;
    bool jumping = false;
    float horizontal = 0.0f;
    engine::Ref<engine::Object> target;
    engine::Ref<Timer> timer;
    engine::List<engine::Ref<engine::Object>> items;
    engine::List<Popup> popups;

    void onFrame() override;
    void onAppPause(bool paused) override;

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void SetAmount(float v) { amount = v; }
    void Say(std::string text);
    void Fire();
    void CountVisit();
    void Hide();
    void Aim(engine::Ref<engine::Object> at) { target = at; }
    void SetMood(Mood m) { mood = m; }
    void Quit();
    static void Shout(std::string text);
};

// Asks the character on its object to move, as input would.
class Walker : public engine::Component {
public:
    void Step(float x);
};

// A temporary folder with data/ (build.json, scenes First and Second) and an empty save/ folder.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path data() const { return root_ / "data"; }
    std::filesystem::path save() const { return root_ / "save"; }
    // Writes `text` to a file under the root and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path root_;
};

}  // namespace apptest
