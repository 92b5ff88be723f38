/*
 * Shows one of a fixed set of questions and runs the matching action on yes. BindLayout supplies
 * the widgets and texts, Awake connects the buttons, and Init picks the question and allows a new
 * answer. OnYesClick then acts on the question Init stored, reaching other subsystems through
 * UILinks.
 */
#include "game/ui/YesOrNoPopup.h"

#include <cctype>

#include "game/match/GameManager.h"
#include "game/match/StoryModeData.h"
#include "game/ui/UILinks.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::string_view kPanel = "YesOrNoPopup";
constexpr std::string_view kGameScene = "GameScene";

}  // namespace

std::string YesOrNoPopup::SocialLogoutText(std::string_view socialNetworkName) {
    std::string name(socialNetworkName);
    // toupper is undefined for negative values other than EOF, and plain char may be signed, hence
    // the cast through unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "YOU HAVE ALREADY LOGGIN TO YOUR " + name + " ACCOUNT. DO YOU WANT TO LOGOUT?";
}

void YesOrNoPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("yesButton", yesButton);
    binder.Bind("noButton", noButton);
    binder.Bind("closeButton", closeButton);
    binder.Bind("mainText", mainText);
    eng::RecordReader& r = binder.Fields();
    r.Optional("skipTutorialText", skipTutorialText, skipTutorialText);
    r.Optional("backToHomeText", backToHomeText, backToHomeText);
    r.Optional("versusRepickText", versusRepickText, versusRepickText);
    r.Optional("quitGameText", quitGameText, quitGameText);
    std::string network;
    // A network name rebuilds the default sentence first; the read of socialLogoutText below uses
    // that as its fallback, so an explicit text wins over the name.
    if (r.Optional("socialNetworkName", network, std::string()) && !network.empty())
        socialLogoutText = SocialLogoutText(network);
    r.Optional("socialLogoutText", socialLogoutText, socialLogoutText);
}

void YesOrNoPopup::Awake() {
    if (eng::ui::Button* b = yesButton.Get())
        b->onClick.AddListener([this] { OnYesClick(); });
    for (const auto* button : {&noButton, &closeButton}) {
        if (eng::ui::Button* b = button->Get())
            b->onClick.AddListener([this] { OnNoClick(); });
    }
}

const std::string* YesOrNoPopup::TextOf(YesOrNoQuestion question) const {
    switch (question) {
        case YesOrNoQuestion::SkipTutorial:
            return &skipTutorialText;
        case YesOrNoQuestion::BackToHome:
            return &backToHomeText;
        case YesOrNoQuestion::VersusRepick:
            return &versusRepickText;
        case YesOrNoQuestion::SocialLogout:
            return &socialLogoutText;
        case YesOrNoQuestion::QuitGame:
            return &quitGameText;
    }
    // Reached when the parameter holds a number outside the enum; Init then keeps the previous
    // question and text.
    return nullptr;
}

void YesOrNoPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // Cleared before the parameter is read, so reopening without a question still lets yes work
    // for the one kept from last time.
    answered_ = false;
    YesOrNoQuestion question{};
    if (!API::UI::ReadParam(parameters, 0, question, kPanel))
        return;
    const std::string* text = TextOf(question);
    if (!text) {
        eng::Log::Warning("UI: YesOrNoPopup: unknown question {}", static_cast<int>(question));
        return;
    }
    currentYesOrNoQuestion = question;
    if (mainText)
        mainText->text = *text;
}

void YesOrNoPopup::OnYesClick() {
    // A tap during the animation returns before answered_ is set, so a later tap still counts.
    if (answered_ || isAnimating)
        return;
    answered_ = true;
    UILinks::PlayClickSound();
    const UILinks& links = UILinks::Get();
    switch (currentYesOrNoQuestion) {
        case YesOrNoQuestion::SkipTutorial: {
            UILinks::Run(links.resetTutorialIndex, "TutorialController.ResetIndex");
            std::optional<Hero> hero;
            if (links.currentHero)
                hero = links.currentHero();
            else
                UILinks::Unlinked("HeroesData.CurrentHero");
            // Without a linked hero source, the hero already being played is assigned again. Hero
            // and story level are set before the scene load is requested.
            GameManager::AssignHero(hero.value_or(GameManager::playerPlayingHero));
            StoryModeData::Play(1, 1);
            UILinks::Run(links.loadScene, "LoadingController.LoadScene", kGameScene);
            break;
        }
        case YesOrNoQuestion::BackToHome:
            UILinks::Run(links.backToHome, "GameUIController.BackToHome");
            break;
        case YesOrNoQuestion::VersusRepick:
            // The panel start is handed to ClosePopup as a callback instead of being run here, so
            // it follows the close.
            ClosePopup(
                [] { UILinks::Run(UILinks::Get().initVersus, "VersusModePanel.InitVersus"); });
            break;
        case YesOrNoQuestion::SocialLogout:
            // The completion captures nothing from the popup, because the close below does not
            // wait for the logout to finish.
            UILinks::Run(links.socialLogout, "BackendManager.SocialLogout", [](bool) {
                UILinks::Run(UILinks::Get().startCheckSocialStatus,
                             "SurvivalPanel.StartCheckSocialStatus");
            });
            ClosePopup();
            break;
        case YesOrNoQuestion::QuitGame:
            UILinks::Run(links.quitGame, "App.Quit");
            ClosePopup();
            break;
    }
}

void YesOrNoPopup::OnNoClick() {
    UILinks::PlayClickSound();
    ClosePopup();
}
