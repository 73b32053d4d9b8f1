#pragma once
// The looks of the three graphics-quality buttons, shared by the main menu and the level's settings.

#include "engine/core/List.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace menus {

using Looks = engine::List<engine::Ref<engine::Object>>;

// For `index` 0, 1 or 2, the chosen list shows entry 1 (chosen) and hides entry 0; the other two
// show entry 0 and hide entry 1. Any other index changes no look.
void showQualityLooks(int index, Looks& low, Looks& medium, Looks& high);

}  // namespace menus
