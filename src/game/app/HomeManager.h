// HomeManager: the home scene's start — the currency header, then the first panel, chosen by the
// mode just played.
#pragma once

#include <any>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace eng {
class World;
}

// In the home scene beside its UICanvasManager. When it starts it opens "GameHeader" and then:
// on the first home start of the run "HomePanel"; after survival with the score posted the
// leaderboards and "SurvivalPanel" (either fetch failing: the overlay hidden and "HomePanel");
// after story "StoryModePanel"; after anything else the roster's current hero goes to the match
// setup and "HomePanel". A panel that is not there yet is replaced by "HomePanel".
class HomeManager : public eng::Behaviour {
public:
    // The survival leaderboards: `done(ok, top entries, own entries)`. Set by the online side;
    // absent: the fetch fails.
    using LeaderboardFetch = std::function<void(std::function<void(bool, std::any, std::any)>)>;
    static inline LeaderboardFetch fetchSurvivalLeaderboards;
    // SurvivalModeData.IsSyncDataComplete (read and cleared); absent: false.
    static inline std::function<bool()> isSurvivalSyncComplete;
    static inline std::function<void()> clearSurvivalSync;

    // The back key: on the home screen it asks whether to quit (the yes/no popup), and a second
    // press while the question is up answers no. False outside the home scene.
    static bool OnBackPressed(eng::World& world);

protected:
    void Awake() override;
    void Start() override;

private:
    void OpenFirstPanel();

    static inline eng::Ref<HomeManager> live_;
};
