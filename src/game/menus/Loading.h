#pragma once
// A loading bar: a fill image and a percent text following a delayed background load of its own.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
class LoadOperation;
}  // namespace engine

class Loading : public engine::Component {
public:
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> LoadingCounter;
    // The load started by loadLevel; empty until then.
    std::shared_ptr<engine::LoadOperation> a;

    // Shows this object, then loads the scene named `level` (or with build index `level`) in the
    // background after `delay` seconds of scaled time.
    void LoadLevel(std::string level, float delay);
    void LoadLevel(int level, float delay);

    // The bar starts empty; both references are needed here.
    void onEnable() override;
    // The bar and text follow the load; the object goes once the load is done.
    void onFrame() override;

    engine::Routine loadLevel(std::string level, float delay);
    engine::Routine loadLevel(int level, float delay);

    // The text shown for a progress of 0..1: the percentage, cut to four characters, and " %".
    static std::string percentText(float progress);
};
