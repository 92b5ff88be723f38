/*
 * The mode is read at each call, so a switch to or from Survival moves the arena limits at the
 * next call.
 */
#include "game/combat/StaticStrings.h"

#include "game/match/GameManager.h"
#include "platform/random/Random.h"

float StaticStrings::GetMinBoundary() {
    return GameManager::gameMode == GamePlayMode::Survival ? survivalMinBoundary : minBoundary;
}

float StaticStrings::GetMaxBoundary() {
    return GameManager::gameMode == GamePlayMode::Survival ? survivalMaxBoundary : maxBoundary;
}

float StaticStrings::GetEnemyReadyToFightPos() {
    return eng::Random::Range(18.0f, 22.0f);
}
