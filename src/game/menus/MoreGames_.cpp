// The more-games popup ("_MoreGames" in data): yes does nothing, no closes.

#include "game/menus/MoreGames_.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

ENGINE_COMPONENT(MoreGames_, "_MoreGames") {
    d.method("btnYes", &MoreGames_::btnYes);
    d.method("btnNo", &MoreGames_::btnNo);
}

void MoreGames_::btnYes() {}

void MoreGames_::btnNo() { object().setOwnActive(false); }
