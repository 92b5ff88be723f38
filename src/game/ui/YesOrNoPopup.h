// YesOrNoPopup: the generic question dialog — a YesOrNoQuestion with yes, no and close buttons,
// where yes runs the question's action.
#pragma once

#include <string>
#include <string_view>

#include "game/ui/Popup.h"
#include "game/ui/YesOrNoQuestion.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// Opened as "YesOrNoPopup" with [question: YesOrNoQuestion]; without one it asks the last
// question again. The layout binds `yesButton`, `noButton`, `closeButton` and `mainText` (all
// required) and may replace the question texts, or the social network's name, in its settings
// under the field names below.
//
// Yes (after the click sound):
//   SkipTutorial  reset the tutorial, assign the current hero, story map 1 level 1, load
//                 "GameScene"; the popup stays open
//   BackToHome    GameUIController.BackToHome
//   VersusRepick  close, then VersusModePanel.InitVersus
//   SocialLogout  BackendManager.SocialLogout, whose completion (either way) runs
//                 SurvivalPanel.StartCheckSocialStatus; close at once
//   QuitGame      close, and the program ends (UILinks.quitGame)
// Yes acts once per opening (a double tap would skip the tutorial or log out twice) and not
// while the popup animates, when the close it asks for would be dropped.
// No and close: the click sound and close. Other subsystems are reached through UILinks.
class YesOrNoPopup : public Popup {
public:
    eng::Ref<eng::ui::Button> yesButton;
    eng::Ref<eng::ui::Button> noButton;
    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Text> mainText;

    std::string skipTutorialText =
        "DO YOU REALLY WANT TO SKIP THE TUTORIAL? REMIND THAT YOU CANNOT GO BACK TO PLAY THE "
        "TUTORIAL AGAIN.";
    std::string backToHomeText =
        "YOU WILL LOST ALL OF YOUR CURRENT PROGRESS. DO YOU REALLY WANT TO GO BACK?";
    std::string versusRepickText = "DO YOU WANT TO REPICK THE CHARACTERS?";
    std::string quitGameText = "DO YOU REALLY WANT TO QUIT THE GAME?";
    // Built from `socialNetworkName` unless the layout sets it.
    std::string socialLogoutText = SocialLogoutText("Facebook");

    YesOrNoQuestion currentYesOrNoQuestion = YesOrNoQuestion::SkipTutorial;

    // "YOU HAVE ALREADY LOGGIN TO YOUR" + " " + the name in upper case + " " + "ACCOUNT. DO YOU
    // WANT TO LOGOUT?"
    static std::string SocialLogoutText(std::string_view socialNetworkName);

    // Popup.Init (the opening animation), then the question, if given, and its text.
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void OnYesClick();
    // No and close.
    void OnNoClick();

protected:
    void Awake() override;

private:
    const std::string* TextOf(YesOrNoQuestion question) const;

    bool answered_ = false;
};
