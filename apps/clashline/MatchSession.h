// MatchSession: one match of the game app in its own World — the records, the fight scene at
// the window's shape, the stand-in match flow, and the player's side (a person through the
// control buttons, a replayed input script, or the simulator's bot).
#pragma once

#include <memory>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "SimHud.h"
#include "game/match/GameUIController.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

class CharacterControls;
class DirectControls;
class PlayerControls;

// Matches use GameManager's static description, so one session runs at a time. The in-match
// panel runs the match (intro, clock, controls, end); when it cannot be opened the simulator's
// SimHud stands in for the flow and DirectControls for the buttons. Main loop only.
class MatchSession {
    struct Token {};

public:
    static constexpr const char* kSceneName = "GameScene";

    explicit MatchSession(Token);

    // Builds the world on `services`, sets the match up, loads the fight scene for a screen of
    // `widthPx` × `heightPx` and steps its first frame, then starts the fight. `driver` null: a
    // person plays through MatchControls. Null, with the reason logged, when the records or the
    // fighters cannot be built.
    static std::unique_ptr<MatchSession> Start(eng::Services services, const MatchSetup& setup,
                                               int widthPx, int heightPx,
                                               std::unique_ptr<PlayerDriver> driver);
    ~MatchSession();
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    eng::World& World() { return *world_; }
    // One simulation step of 1/60 s: the driver's inputs, then the world, then the sound device.
    void Step();
    // The screen changed shape: the camera, the backdrop and the UI follow.
    void Resize(int widthPx, int heightPx);

    int Frames() const { return frames_; }
    // Game seconds since the fight started (after the intro); scripts and the bot count from it.
    double FightSeconds() const { return fightSeconds_; }
    bool Started() const;
    bool Ended() const;
    // The in-match panel, or null when the match runs on the stand-ins.
    GameUIController* Panel() const { return panel_.Get(); }

private:
    std::unique_ptr<eng::World> world_;
    eng::Ref<GameUIController> panel_;
    eng::Ref<SimHud> hud_;
    eng::Ref<PlayerControls> player_;
    eng::Ref<CharacterControls> enemy_;
    std::unique_ptr<PlayerDriver> driver_;
    std::unique_ptr<DirectControls> direct_;
    int frames_ = 0;
    double fightSeconds_ = 0;
};
