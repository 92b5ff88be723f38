// MessagePopup: the generic message dialog — a text per MessagePopupType with the button that
// fits it, and the hero purchase question with its confirm.
#pragma once

#include <string>

#include "game/combat/Hero.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// Opened as "MessagePopup" with [kind: MessagePopupType, asking panel: string, price: int,
// hero: Hero]; only the kind is required (the asking panel comes with kinds 6 to 9, price and hero
// with 6 and 8). Parameters are read by position, and missing trailing ones leave the earlier
// values in place: the popup is cached and keeps its state between openings.
//
// The layout binds the five buttons and `informationText` (all required) and may replace the
// message texts in its settings under the field names below. The header close button is always
// shown; the other four are shown per kind.
//
// Buttons reach other subsystems through UILinks; the shop, the unlock popup and the asking
// panels through the current UICanvasManager.
class MessagePopup : public Popup {
public:
    static constexpr const char* kPurchaseGoldStart = "DO YOU WANT TO SPEND <color=#F9C909>";
    static constexpr const char* kPurchaseGoldEnd = " GOLD</color> TO UNLOCK <color=#3997EA>";
    static constexpr const char* kPurchaseGemStart = "DO YOU WANT TO SPEND <color=#50D0C3>";
    static constexpr const char* kPurchaseGemEnd = " GEMS</color> TO UNLOCK <color=#3997EA>";
    static constexpr const char* kPurchaseClose = "</color>?";

    eng::Ref<eng::ui::Button> headerCloseButton;
    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Button> goToShopButton;
    eng::Ref<eng::ui::Button> confirmButton;
    eng::Ref<eng::ui::Button> rateButton;
    eng::Ref<eng::ui::Text> informationText;

    // Shown in upper case. ErrorOccur and SurvivalError share a text.
    std::string noInternetText = "No Internet connection. Please try again later.";
    std::string rateText =
        "Having fun? Please tell us your thinking by click the rate button. It will helps us a "
        "lot.";
    std::string errorOccurText =
        "AN ERROR OCCURS. PLEASE CHECK YOUR INTERNET CONNECTION AND TRY AGAIN LATER.";
    std::string videoUnavailableText = "Preparing video.";
    std::string commingSoonText = "Comming soon.";
    std::string notEnoughGoldText = "Not enough gold.";
    std::string notEnoughGemText = "Not enough gem.";

    int heroValue = 0;
    Hero openingHero = Hero::Gomu;
    MessagePopupType currentMessageType = MessagePopupType::NoInternet;
    // The panel that asked; empty until an opening supplies one.
    std::string lastOpenPanel;

    // Popup.Init (the opening animation), then the parameters as described above.
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // The question for kind EnoughGem in gems, for any other kind in gold:
    // "DO YOU WANT TO SPEND <color=#F9C909>300 GOLD</color> TO UNLOCK
    // <color=#3997EA>ASUKA</color>?"
    static std::string PurchaseQuestion(MessagePopupType kind, int price, Hero hero);

    // The button handlers (bound when the popup wakes).
    // Close and header close: click; SurvivalError goes home (BackToHome) and leaves the popup
    // open; any other kind closes it.
    void OnCloseClick();
    // Click; StaticClass.RateApp; close. Ignored while the popup animates, so a double tap opens
    // the store page once.
    void OnRateClick();
    // No click. Takes the price (gold for EnoughGold, ruby for EnoughGem), closes, and once closed
    // tells the asking panel: "VersusModePanel" (after closing "VersusUnlockCharacterPopup"),
    // "SelectHeroPanel", "HomePanel"; any other asker gets nothing more. Ignored while the popup
    // animates, since the close that completes the purchase would be dropped then and the price
    // taken for nothing (or taken twice by a double tap).
    void OnConfirmClick();
    // Click; close, and once closed: in versus mode close "VersusUnlockCharacterPopup"; then open
    // "ShopPanel" with [lastOpenPanel, Gem tab] for NotEnoughGem, [.., Coin tab] for NotEnoughGold.
    void OnGoToShopClick();

protected:
    void Awake() override;

private:
    // The kind's own text, or null for the purchase kinds (and unknown values).
    const std::string* TextOf(MessagePopupType kind) const;
    // The button the kind shows, or null.
    eng::ui::Button* ButtonOf(MessagePopupType kind) const;
};
