// ProgressRig: a test World with the saved-data managers made on demand, on the fake clock.
#pragma once

#include "game/match/GameManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "platform/store/DateTime.h"
#include "support/TestWorld.h"

inline eng::DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return *eng::DateTime::FromCivil(y, mo, d, h, mi, s);
}

class ProgressRig {
public:
    ProgressRig() {
        GameManager::ResetForTests();
        GameManager::Bind(tw.Resources());
    }
    ~ProgressRig() { GameManager::ResetForTests(); }

    // A data manager waking now, kept across scene loads as the boot keeps it: its day check runs
    // at once. `newDay` is its template setting.
    GameDataManager& StartData(bool newDay = false) {
        GameDataManager* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& go) {
                made = &go.AddComponent<GameDataManager>();
                made->needDontDestroy = true;
                made->NewDay = newDay;
            },
            "GameDataManager");
        return *made;
    }
    HeroesData& StartRoster() {
        HeroesData* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& go) {
                made = &go.AddComponent<HeroesData>();
                made->needDontDestroy = true;
            },
            "HeroesData");
        return *made;
    }

    // Like a new start of the app on the same profile: the manager goes, a new one wakes.
    template <class T>
    void Stop(T& manager) {
        tw.World().Destroy(manager.gameObject());
        tw.StepFrames(1);
    }

    TestWorld tw;
};
