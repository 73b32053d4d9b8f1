// The looks of the three graphics-quality buttons, shared by the main menu and the level's settings.

#include "game/menus/QualityLooks.h"

namespace menus {

void showQualityLooks(int index, Looks& low, Looks& medium, Looks& high) {
    if (index < 0 || index > 2) return;
    Looks* looks[3] = {&low, &medium, &high};
    for (int i = 0; i < 3; ++i) {
        if (i == index) continue;
        (*looks[i])[0]->setOwnActive(true);
        (*looks[i])[1]->setOwnActive(false);
    }
    (*looks[index])[0]->setOwnActive(false);
    (*looks[index])[1]->setOwnActive(true);
}

}  // namespace menus
