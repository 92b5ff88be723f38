// StoryMatch: which story map and level the next (or running) match plays — the in-match panel
// hides the skill buttons a level has not introduced yet.
#pragma once

// Counted from 1 as the story panel shows them; 0 while no story match was set up here (the
// panel then shows every button). Process-wide like GameManager, never saved. Main loop only.
struct StoryMatch {
    static inline int map = 0;
    static inline int level = 0;

    // GameManager::PlayStoryMode(map, level), remembering both here.
    static void Play(int map, int level);
    // Map 1's first four levels open with the instruction of the button they introduce.
    static bool HasInstruction(int map, int level) { return map == 1 && level >= 1 && level <= 4; }
    static void Reset() { map = level = 0; }
};
