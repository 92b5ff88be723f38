/*
 * Turns one cached dialog into whichever message its opening parameters ask for. BindLayout
 * connects the elements and texts, Awake hooks up the buttons, and Init picks the text and button
 * for each opening. What Init stores in currentMessageType, heroValue and lastOpenPanel decides
 * what a later click does. The confirm and shop handlers pass their remaining work to ClosePopup
 * as a callback, which works on values copied at the click.
 */
#include "game/ui/MessagePopup.h"

#include <cctype>

#include "game/match/GameManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/ShopType.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::string_view kPanel = "MessagePopup";

// Converts byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values other than EOF.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void Show(const eng::Ref<eng::ui::Button>& button, bool shown) {
    if (eng::ui::Button* b = button.Get())
        b->gameObject().SetActive(shown);
}

// `forWhat` completes the warning with the action that has to be skipped, so a caller needs no
// more than a null check.
UICanvasManager* Manager(std::string_view forWhat) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        eng::Log::Warning("UI: MessagePopup: no panel manager to {}", forWhat);
    return manager;
}

}  // namespace

void MessagePopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("headerCloseButton", headerCloseButton);
    binder.Bind("closeButton", closeButton);
    binder.Bind("goToShopButton", goToShopButton);
    binder.Bind("confirmButton", confirmButton);
    binder.Bind("rateButton", rateButton);
    binder.Bind("informationText", informationText);
    eng::RecordReader& r = binder.Fields();
    // Each text is passed both as the target and as the fallback, so a key the layout leaves out
    // keeps the wording the field already has. A new message text needs its entry here to be
    // replaceable.
    for (auto [key, text] :
         {std::pair{"noInternetText", &noInternetText}, std::pair{"rateText", &rateText},
          std::pair{"errorOccurText", &errorOccurText},
          std::pair{"videoUnavailableText", &videoUnavailableText},
          std::pair{"commingSoonText", &commingSoonText},
          std::pair{"notEnoughGoldText", &notEnoughGoldText},
          std::pair{"notEnoughGemText", &notEnoughGemText}}) {
        r.Optional(key, *text, *text);
    }
}

void MessagePopup::Awake() {
    for (const auto* button : {&headerCloseButton, &closeButton}) {
        if (eng::ui::Button* b = button->Get())
            b->onClick.AddListener([this] { OnCloseClick(); });
    }
    if (eng::ui::Button* b = rateButton.Get())
        b->onClick.AddListener([this] { OnRateClick(); });
    if (eng::ui::Button* b = confirmButton.Get())
        b->onClick.AddListener([this] { OnConfirmClick(); });
    if (eng::ui::Button* b = goToShopButton.Get())
        b->onClick.AddListener([this] { OnGoToShopClick(); });
}

// Null has two meanings, which Init tells apart: the purchase kinds get their text from
// PurchaseQuestion instead, while a value outside the enum is reported with a warning.
const std::string* MessagePopup::TextOf(MessagePopupType kind) const {
    switch (kind) {
        case MessagePopupType::NoInternet:
            return &noInternetText;
        case MessagePopupType::Rate:
            return &rateText;
        case MessagePopupType::ErrorOccur:
        case MessagePopupType::SurvivalError:
            return &errorOccurText;
        case MessagePopupType::VideoUnavailable:
            return &videoUnavailableText;
        case MessagePopupType::CommingSoon:
            return &commingSoonText;
        case MessagePopupType::NotEnoughGold:
            return &notEnoughGoldText;
        case MessagePopupType::NotEnoughGem:
            return &notEnoughGemText;
        case MessagePopupType::EnoughGold:
        case MessagePopupType::EnoughGem:
            return nullptr;
    }
    return nullptr;
}

// The purchase kinds yield null because Init shows confirmButton itself, once it has read a hero.
eng::ui::Button* MessagePopup::ButtonOf(MessagePopupType kind) const {
    switch (kind) {
        case MessagePopupType::Rate:
            return rateButton.Get();
        case MessagePopupType::NotEnoughGold:
        case MessagePopupType::NotEnoughGem:
            return goToShopButton.Get();
        case MessagePopupType::EnoughGold:
        case MessagePopupType::EnoughGem:
            return nullptr;
        case MessagePopupType::NoInternet:
        case MessagePopupType::ErrorOccur:
        case MessagePopupType::SurvivalError:
        case MessagePopupType::VideoUnavailable:
        case MessagePopupType::CommingSoon:
            return closeButton.Get();
    }
    return nullptr;
}

void MessagePopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    MessagePopupType kind{};
    if (API::UI::ReadParam(parameters, 0, kind, kPanel)) {
        // The button of the previous opening may still be active, so these four are hidden before
        // the one for this kind is shown. If the kind cannot be read, the buttons and text stay as
        // they were at this step.
        for (const auto* button : {&closeButton, &goToShopButton, &confirmButton, &rateButton})
            Show(*button, false);
        currentMessageType = kind;
        if (const std::string* text = TextOf(kind)) {
            if (eng::ui::Button* b = ButtonOf(kind))
                b->gameObject().SetActive(true);
            if (informationText)
                informationText->text = Upper(*text);
        } else if (kind != MessagePopupType::EnoughGold && kind != MessagePopupType::EnoughGem) {
            eng::Log::Warning("UI: MessagePopup: unknown message kind {}", static_cast<int>(kind));
        }
    }
    API::UI::ReadParam(parameters, 1, lastOpenPanel, kPanel);
    API::UI::ReadParam(parameters, 2, heroValue, kPanel);
    // A readable hero is what turns the opening into a purchase question. This step comes last
    // because it needs the kind and price stored above, and its text replaces one already set.
    if (API::UI::ReadParam(parameters, 3, openingHero, kPanel)) {
        Show(confirmButton, true);
        if (informationText)
            informationText->text = PurchaseQuestion(currentMessageType, heroValue, openingHero);
    }
}

std::string MessagePopup::PurchaseQuestion(MessagePopupType kind, int price, Hero hero) {
    const bool gem = kind == MessagePopupType::EnoughGem;
    std::string out = gem ? kPurchaseGemStart : kPurchaseGoldStart;
    out += std::to_string(price);
    out += gem ? kPurchaseGemEnd : kPurchaseGoldEnd;
    // Just the hero name goes through Upper: the words in the constants are capitals already, and
    // their color tags must stay as written.
    out += Upper(ToString(hero));
    out += kPurchaseClose;
    return out;
}

void MessagePopup::OnCloseClick() {
    UILinks::PlayClickSound();
    if (currentMessageType == MessagePopupType::SurvivalError) {
        UILinks::Run(UILinks::Get().backToHome, "GameUIController.BackToHome");
        return;
    }
    ClosePopup();
}

void MessagePopup::OnRateClick() {
    // Tested before the sound is played, so an ignored tap is silent as well.
    if (isAnimating)
        return;
    UILinks::PlayClickSound();
    UILinks::Run(UILinks::Get().rateApp, "StaticClass.RateApp");
    ClosePopup();
}

void MessagePopup::OnConfirmClick() {
    if (isAnimating)
        return;
    // The price is charged as a negative addition: a heroValue of 300 adds -300. It is taken
    // before the close begins, while the unlock waits for the callback.
    if (currentMessageType == MessagePopupType::EnoughGold)
        UILinks::Run(UILinks::Get().addGold, "GameDataManager.Gold", -heroValue);
    else if (currentMessageType == MessagePopupType::EnoughGem)
        UILinks::Run(UILinks::Get().addRuby, "GameDataManager.Ruby", -heroValue);
    // The follow-up reads the asker as it is now, not when the close ends.
    ClosePopup([asker = lastOpenPanel] {
        if (asker == PanelNames::VERSUS_MODE_PANEL) {
            if (UICanvasManager* manager = Manager("close the unlock popup"))
                manager->CloseUI(PanelNames::VERSUS_UNLOCK_CHARACTER_POPUP);
            UILinks::Run(UILinks::Get().unlockVersusHero, "VersusModePanel.UnlockHero");
        } else if (asker == PanelNames::SELECT_HERO_PANEL) {
            UILinks::Run(UILinks::Get().buySelectedHero, "SelectHeroController.BuyHero");
        } else if (asker == PanelNames::HOME_PANEL) {
            UILinks::Run(UILinks::Get().unlockHomeHero, "HomePanelController.UnlockHero");
        }
    });
}

void MessagePopup::OnGoToShopClick() {
    UILinks::PlayClickSound();
    // Kind and asker are copied for the same reason as in OnConfirmClick: another opening could
    // overwrite the fields before the callback runs. The asker is passed on as the shop's first
    // parameter, followed by the tab that sells the missing currency.
    ClosePopup([kind = currentMessageType, asker = lastOpenPanel] {
        UICanvasManager* manager = Manager("open the shop");
        if (!manager)
            return;
        if (GameManager::gameMode == GamePlayMode::Versus)
            manager->CloseUI(PanelNames::VERSUS_UNLOCK_CHARACTER_POPUP);
        if (kind == MessagePopupType::NotEnoughGem)
            manager->OpenUI(PanelNames::SHOP_PANEL, {asker, ShopType::Gem});
        else if (kind == MessagePopupType::NotEnoughGold)
            manager->OpenUI(PanelNames::SHOP_PANEL, {asker, ShopType::Coin});
    });
}
