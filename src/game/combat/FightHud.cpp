/*
 * Keeps the registered HUD as a non-owning pointer, cleared by Set or that HUD's own destructor.
 */
#include "game/combat/FightHud.h"

namespace {
FightHud* current = nullptr;
}

FightHud::~FightHud() {
    if (current == this)
        current = nullptr;
}

FightHud* FightHud::Current() {
    return current;
}

void FightHud::Set(FightHud* hud) {
    current = hud;
}
