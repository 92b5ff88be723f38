// SurvivalProgress: what match setup needs of the survival data — the chances left today and the
// stage of the running run. The survival data implements it and hands itself to GameManager.
#pragma once

class SurvivalProgress {
public:
    virtual ~SurvivalProgress() = default;

    // Chances the player may still use today (saved). A store of a negative value keeps 0.
    virtual int SurvivalChanceUseRemain() const = 0;
    virtual void SetSurvivalChanceUseRemain(int chances) = 0;
    // Stage of the running run, from 1 (in memory). A store of 0 or below keeps 1.
    virtual int CurrentSurvivalStage() const = 0;
    virtual void SetCurrentSurvivalStage(int stage) = 0;
};
