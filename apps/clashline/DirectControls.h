// DirectControls: the control buttons wired straight to the player's fighter, for a match shown
// without the in-match panel (which otherwise owns the buttons and their rules).
#pragma once

#include "game/match/MatchControls.h"
#include "platform/engine/Ref.h"

class PlayerControls;

// Registers itself as MatchControls::Current() only when nothing else is (the panel wins), and
// leaves when destroyed. Presses reach the fighter at once; no re-press guard, no mode rules.
class DirectControls final : public MatchControls {
public:
    explicit DirectControls(PlayerControls& player);
    ~DirectControls() override;
    DirectControls(const DirectControls&) = delete;
    DirectControls& operator=(const DirectControls&) = delete;

    bool Registered() const { return MatchControls::Current() == this; }

    void ButtonDown(ControlButton button) override;
    void ButtonUp(ControlButton button) override;

private:
    eng::Ref<PlayerControls> player_;
};
