/*
 * Makes sure the story and survival data components each exist on an object of their own, marked
 * needDontDestroy; the two checks are independent, so a call adds just the one that is absent.
 */
#include "game/match/ModeDataBoot.h"

#include "game/match/StoryModeData.h"
#include "game/match/SurvivalModeData.h"
#include "platform/engine/World.h"

void CreateModeData(eng::World& world) {
    if (!StoryModeData::Ins()) {
        world.Instantiate(
            [](eng::GameObject& o) { o.AddComponent<StoryModeData>().needDontDestroy = true; },
            "StoryModeData");
    }
    if (!SurvivalModeData::Ins()) {
        world.Instantiate(
            [](eng::GameObject& o) { o.AddComponent<SurvivalModeData>().needDontDestroy = true; },
            "SurvivalModeData");
    }
}
