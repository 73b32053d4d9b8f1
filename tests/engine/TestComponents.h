/*
 * Gives engine tests a component whose lifecycle hooks and Ping leave tagged lines in one shared
 * journal, while its setters just store their argument for a test to read back.
 */
#pragma once
// Small components for engine tests: they record what the engine calls on them.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace enginetest {

// Every hook appends "<tag>:<hook>" to one shared journal.
inline std::vector<std::string>& journal() {
    // One vector for the whole program, even across source files; entries pile up until a test
    // clears them.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Component {
public:
    std::string tag = "r";
    int frames = 0;
    int value = 0;
    float amount = 0.0f;
    std::string word;
    engine::Ref<engine::Object> other;
    engine::Ref<Recorder> peer;
    engine::List<engine::Ref<engine::Object>> items;

    void onCreate() override { journal().push_back(tag + ":create"); }
    void onEnable() override { journal().push_back(tag + ":enable"); }
    void onFirstFrame() override { journal().push_back(tag + ":first"); }
    // Counted, not journaled, so frames leave no entry between the other hooks.
    void onFrame() override { ++frames; }
    void onDisable() override { journal().push_back(tag + ":disable"); }
    void onDestroy() override { journal().push_back(tag + ":destroy"); }

    void Ping() { journal().push_back(tag + ":ping"); }
    void SetValue(int v) { value = v; }
    void SetAmount(float v) { amount = v; }
    void SetWord(std::string w) { word = std::move(w); }
    // Uses other without checking first that it is set.
    void UseMissing() { other->setName("never"); }
};

}  // namespace enginetest
