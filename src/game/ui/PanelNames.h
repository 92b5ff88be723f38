// PanelNames: the name of every panel the game opens — its layout under "UI/" — as constants.
#pragma once

#include <string_view>

// Names are matched exactly, case included: the survival result popup's folder is "Gameplay",
// the other game-scene popups' folder is "GamePlay". The game's Constants holder takes these over
// (derives from this) so callers may write either PanelNames::HOME_PANEL or Constants::HOME_PANEL.
struct PanelNames {
    // Home scene.
    static constexpr std::string_view HOME_PANEL = "HomePanel";
    static constexpr std::string_view GAME_HEADER = "GameHeader";
    static constexpr std::string_view STORY_MODE_PANEL = "StoryModePanel";
    static constexpr std::string_view VERSUS_MODE_PANEL = "VersusModePanel";
    static constexpr std::string_view SURVIVAL_PANEL = "SurvivalPanel";
    static constexpr std::string_view SELECT_HERO_PANEL = "SelectHeroPanel";
    static constexpr std::string_view SHOP_PANEL = "ShopPanel";
    static constexpr std::string_view ACHIEVEMENT_PANEL = "AchievementPanel";
    static constexpr std::string_view DAILY_REWARD_PANEL = "DailyRewardPanel";
    // Passed as a previous panel by the home screen's training button; never opened.
    static constexpr std::string_view SELECT_MODE_PANEL = "SelectModePanel";

    // Popups of any scene.
    static constexpr std::string_view SETTING_POPUP = "SettingPopup";
    // Opened from the settings popup.
    static constexpr std::string_view TOUCH_LAYOUT_POPUP = "TouchLayoutPopup";
    static constexpr std::string_view CONTROLS_POPUP = "ControlsPopup";
    static constexpr std::string_view MESSAGE_POPUP = "MessagePopup";
    static constexpr std::string_view YES_OR_NO_POPUP = "YesOrNoPopup";
    static constexpr std::string_view REWARD_POPUP = "RewardPopup";
    static constexpr std::string_view OPPONENT_INFOR_POPUP = "OpponentInforPopup";
    static constexpr std::string_view VERSUS_INFO_POPUP = "VersusInfoPopup";
    static constexpr std::string_view VERSUS_BOOST_POPUP = "VersusBoostPopup";
    static constexpr std::string_view VERSUS_UNLOCK_CHARACTER_POPUP = "VersusUnlockCharacterPopup";
    static constexpr std::string_view SURVIVAL_INFO_POPUP = "SurvivalInfoPopup";
    static constexpr std::string_view SURVIVAL_BOOST_POPUP = "SurvivalBoostPopup";
    static constexpr std::string_view SURVIVAL_BUY_MORE_CHANCE_POPUP = "SurvivalBuyMoreChancePopup";
    static constexpr std::string_view SURVIVAL_REWARD_POPUP = "SurvivalRewardPopup";

    // Fight scenes.
    static constexpr std::string_view GAME_PLAY_UI = "GamePlay/GamePlayUI";
    static constexpr std::string_view PAUSE_POPUP = "GamePlay/PausePopup";
    static constexpr std::string_view TUTORIAL_POPUP = "GamePlay/TutorialPopup";
    static constexpr std::string_view REVIVAL_POPUP = "GamePlay/RevivalPopup";
    static constexpr std::string_view WIN_POPUP = "GamePlay/WinPopup";
    static constexpr std::string_view LOSE_POPUP = "GamePlay/LosePopup";
    static constexpr std::string_view SURVIVAL_RESULT_POPUP = "Gameplay/SurvivalResultPopup";
};
