// StoryLevelBoost: what the player fighter asks of the story progress when a story match starts —
// whether the level being played carries a boost, which level it is, and clearing the mark.
#pragma once

// Implemented by the story data (and by fakes in tests). The implementer registers itself with
// Set(this) and must stay alive while registered (or Set(nullptr) before it goes). None may be
// registered: the fighter then treats the level as not boosted. Main loop only.
class StoryLevelBoost {
public:
    virtual ~StoryLevelBoost() = default;

    // The registered source, or null.
    static StoryLevelBoost* Current() { return current_; }
    // Registers `source` (null clears); a later Set replaces the earlier one.
    static void Set(StoryLevelBoost* source) { current_ = source; }

    virtual bool IsCurrentLevelBoosted() const = 0;
    // Index of the level being played, from 0; its remainder by 3 picks the boost.
    virtual int CurrentLevelIndex() const = 0;
    // The boost is spent: the level's mark goes.
    virtual void ClearCurrentLevelBoost() = 0;

protected:
    StoryLevelBoost() = default;
    StoryLevelBoost(const StoryLevelBoost&) = default;
    StoryLevelBoost& operator=(const StoryLevelBoost&) = default;

private:
    static inline StoryLevelBoost* current_ = nullptr;
};
