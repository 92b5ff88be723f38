// OpponentInformationPopup: "OpponentInforPopup" — before a story fight, who the level's opponent
// is with its numbers and reward, the player's hero with a way to change it, and the level's
// boost for a rewarded video.
#pragma once

#include <string>
#include <string_view>

#include "game/match/StoryModeBoost.h"
#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

// Opened with [map, level], both counted from 1: sets that story match up at once (GameManager
// and the story data's current level) and shows it. Opened without parameters (back from the
// hero selection) it keeps the opponent and level and refreshes the player's side. Main loop only.
class OpponentInformationPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "OpponentInformationPopup";

    eng::Ref<eng::ui::Button> CloseButton;
    eng::Ref<eng::ui::Button> FightButton;
    eng::Ref<eng::ui::Image> opponentAva;
    eng::Ref<eng::ui::Text> opponentName;
    eng::Ref<eng::ui::Text> healthText;
    eng::Ref<eng::ui::Text> attackText;
    eng::Ref<eng::ui::Text> manaText;
    eng::Ref<eng::ui::Text> critText;
    eng::Ref<eng::ui::Text> goldText;
    eng::Ref<eng::ui::Text> gemText;
    eng::Ref<eng::ui::Image> playerAva;
    eng::Ref<eng::ui::Text> playerName;
    eng::Ref<eng::ui::Button> changeHeroButton;
    StoryModeBoost boost;
    eng::Ref<eng::ui::Button> watchVideoButton;
    eng::Ref<eng::ui::Text> watchVideoButtonText;
    std::string watchVideoString = "WATCH VIDEO";
    std::string boostedString = "BOOSTED";
    // The level shown, counted from 1 (0 before the first opening with parameters).
    int openingMap = 0;
    int openingLevel = 0;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

    void OnFightClick();
    void OnChangeHeroClick();
    void OnWatchVideoClick();

protected:
    void Awake() override;

private:
    void ShowOpponent();
    void ShowBoost();
    void ShowPlayer();
};
