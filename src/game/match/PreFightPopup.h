// PreFightPopup: the last popup before a versus or survival fight — close, a background that
// closes, the three boost buttons of the layout, and the fight button. VersusBoostPopup shows the
// difficulty's reward; SurvivalBoostPopup spends the run's chance as it starts.
#pragma once

#include <string_view>

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

class PreFightPopup : public Popup {
public:
    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Button> backgroundCloseButton;
    eng::Ref<eng::ui::Button> fightButton;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    // Click, then what the mode does to start.
    void OnFightClick();

protected:
    void Awake() override;
    virtual void StartFight() = 0;
};

// "VersusBoostPopup": the versus boosts and the current difficulty's reward.
class VersusBoostPopup : public PreFightPopup {
public:
    static constexpr std::string_view kPanelClass = "VersusBoostPopup";

    eng::Ref<eng::ui::Text> goldReward;
    eng::Ref<eng::ui::Text> gemReward;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

protected:
    // Menu music off, "GameScene".
    void StartFight() override;
};

// "SurvivalBoostPopup": the survival boosts; fight reports the daily quest, takes one chance and
// loads "SurvivalScene" — the chance is spent whatever happens in the run.
class SurvivalBoostPopup : public PreFightPopup {
public:
    static constexpr std::string_view kPanelClass = "SurvivalBoostPopup";

protected:
    void StartFight() override;
};
