// A loading bar: a fill image and a percent text following a delayed background load of its own.

#include "game/menus/Loading.h"

#include <charconv>

#include "engine/ui/Image.h"
#include "engine/core/LoadOperation.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"

ENGINE_COMPONENT(Loading, "Loading") {
    d.field("loadingBar", &Loading::loadingBar);
    d.field("LoadingCounter", &Loading::LoadingCounter);
    d.method("LoadLevel", static_cast<void (Loading::*)(std::string, float)>(&Loading::LoadLevel));
    d.method("LoadLevel", static_cast<void (Loading::*)(int, float)>(&Loading::LoadLevel));
}

void Loading::LoadLevel(std::string level, float delay) {
    object().setOwnActive(true);
    startRoutine(loadLevel(std::move(level), delay), "loadLevel");
}

void Loading::LoadLevel(int level, float delay) {
    object().setOwnActive(true);
    startRoutine(loadLevel(level, delay), "loadLevel");
}

engine::Routine Loading::loadLevel(std::string level, float delay) {
    co_await engine::waitSeconds(delay);
    a = world().loadSceneInBackground(level);
}

engine::Routine Loading::loadLevel(int level, float delay) {
    co_await engine::waitSeconds(delay);
    a = world().loadSceneInBackground(level);
}

void Loading::onEnable() {
    loadingBar->fillAmount = 0.0f;
    LoadingCounter->text = "0 %";
}

void Loading::onFrame() {
    if (!a) return;
    if (loadingBar) loadingBar->fillAmount = a->progress();
    if (LoadingCounter) LoadingCounter->text = percentText(a->progress());
    if (a->done()) world().destroy(&object());
}

std::string Loading::percentText(float progress) {
    // The shortest text that reads back as the same single-precision number ("12.3456", "90",
    // "100"), in plain decimal form: an exponent form cut to four characters would read as nonsense.
    const float percent = static_cast<float>(progress * 100.0);
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed);
    std::string digits = error == std::errc() ? std::string(buffer, end) : std::string("0");
    if (digits.size() > 4) digits.resize(4);
    return digits + " %";
}
