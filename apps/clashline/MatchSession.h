// MatchSession: the game app's matches in their own World — the records, the game scene at the
// window's shape with the game's own match flow, and the player's side (a person through the
// control buttons, a replayed input script, or the simulator's bot).
#pragma once

#include <memory>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "game/match/GameUIController.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

// Matches use GameManager's static description, so one session runs at a time. The scene
// "GameScene" is the game's own (GamePlayCanvas: panel, intro, clock, end popups); its replay and
// next-level buttons load it again in the same World. A match named on the command line runs
// without the start-up scene, so its "HomeScene" is empty: reaching it is AtHome(), and the app
// then starts the next match. Main loop only.
class MatchSession {
    struct Token {};

public:
    static constexpr const char* kSceneName = GameUIController::kGameScene;
    static constexpr const char* kHomeSceneName = GameUIController::kHomeScene;

    explicit MatchSession(Token);

    // Builds the world on `services`, sets the match up, loads the game scene for a screen of
    // `widthPx` × `heightPx` and steps its first frame. `driver` null: a person plays through
    // MatchControls. Null, with the reason logged, when the records, the panel or the fighters
    // cannot be built.
    static std::unique_ptr<MatchSession> Start(eng::Services services, const MatchSetup& setup,
                                               int widthPx, int heightPx,
                                               std::unique_ptr<PlayerDriver> driver);
    ~MatchSession();
    MatchSession(const MatchSession&) = delete;
    // The game-wide sound player (the match music), for worlds without a start-up scene to make
    // it.
    static void AddGameAudio(eng::World& world);
    MatchSession& operator=(const MatchSession&) = delete;

    eng::World& World() { return *world_; }
    // One simulation step of 1/60 s: the driver's inputs, then the world, then the sound device.
    void Step();
    // The screen changed shape: the camera, the backdrop and the UI follow.
    void Resize(int widthPx, int heightPx);

    int Frames() const { return frames_; }
    // Game seconds since the fight of the running scene started (after the intro); scripts and
    // the bot count from it, again from 0 after a replay.
    double FightSeconds() const { return fightSeconds_; }
    bool Started() const;
    // The running match's end popup has opened.
    bool Ended() const;
    // The player went home.
    bool AtHome() const;
    // The in-match panel of the running game scene, or null.
    GameUIController* Panel() const;

private:
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<PlayerDriver> driver_;
    float aspect_ = 16.0f / 9.0f;
    int frames_ = 0;
    double fightSeconds_ = 0;
};
