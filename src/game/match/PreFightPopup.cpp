/*
 * Runs the last step before a versus or survival fight. The base class wires the close and fight
 * buttons, and OnFightClick plays the click sound before it calls the virtual StartFight, where
 * each mode does its own start. The versus popup also writes the reward for the chosen difficulty.
 */
#include "game/match/PreFightPopup.h"

#include <string>

#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/ModePanelParts.h"
#include "game/match/ModeScenes.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/UILinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using P = ModePanelParts;

void PreFightPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("closeButton", closeButton);
    // Optional, so a layout may leave the background button out.
    binder.BindOptional("backgroundCloseButton", backgroundCloseButton);
    binder.Bind("fightButton", fightButton);
}

void PreFightPopup::Awake() {
    for (const auto* button : {&closeButton, &backgroundCloseButton}) {
        P::OnClick(*button, [this] {
            UILinks::PlayClickSound();
            ClosePopup();
        });
    }
    P::OnClick(fightButton, [this] { OnFightClick(); });
}

void PreFightPopup::OnFightClick() {
    UILinks::PlayClickSound();
    StartFight();
}

void VersusBoostPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    PreFightPopup::BindLayout(binder);
    binder.Bind("goldReward", goldReward);
    binder.Bind("gemReward", gemReward);
}

void VersusBoostPopup::Init(const API::UI::UIParams& parameters) {
    PreFightPopup::Init(parameters);
    // Read from GameManager at each Init, so the difficulty must be chosen before this popup
    // opens.
    const VersusDifficult d = GameManager::versusDifficulty;
    P::SetText(goldReward, std::to_string(GameDataManager::GetVersusGoldReward(d)));
    P::SetText(gemReward, std::to_string(GameDataManager::GetVersusRubyReward(d)));
}

void VersusBoostPopup::StartFight() {
    ModeScenes::StartFight(ModeScenes::kGameScene);
}

void SurvivalBoostPopup::StartFight() {
    // The quest report and the survival start come before the scene change, which StartFight
    // begins last.
    ModeLinks::ReportQuest("DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES");
    GameManager::BeginSurvivalMode();
    ModeScenes::StartFight(ModeScenes::kSurvivalScene);
}
