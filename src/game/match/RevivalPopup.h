// RevivalPopup: "GamePlay/RevivalPopup" — a story player knocked out is offered one revive for a
// rewarded video, or goes on to the KO sequence and the lose popup.
#pragma once

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class LayoutLoader;
}  // namespace eng::ui

// The match flow opens it at most once per match. Revive: the game's rewarded offer "revive"
// (network check, video ready, the video); only a watched video closes the popup and revives the
// player, so a revive costs no currency. No thanks: closes and lets the match end.
class RevivalPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "RevivalPopup";

    eng::Ref<eng::ui::Button> reviveButton;
    eng::Ref<eng::ui::Button> nothanksButton;

    static void Register(eng::ui::LayoutLoader& loader);
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void OnReviveClick();
    void OnNoThanksClick();
    // The video was watched: the popup closes and the player revives (once per offer).
    void Revived();

protected:
    void Awake() override;

private:
    bool decided_ = false;  // one answer per offer: a revive or the end, never both
};
