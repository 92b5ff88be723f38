/*
 * Stores the map and level before GameManager sets up the match.
 */
#include "game/match/StoryMatch.h"

#include "game/match/GameManager.h"

void StoryMatch::Play(int map, int level) {
    StoryMatch::map = map;
    StoryMatch::level = level;
    GameManager::PlayStoryMode(map, level);
}
