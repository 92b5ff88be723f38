// VersusPopups: the versus panel's popups — unlocking a locked hero (gold, ruby, videos, or a
// free trial for a video) and the difficulty's info (rewarded wins left today, AI level, reward).
#pragma once

#include <string>
#include <string_view>

#include "game/combat/Hero.h"
#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

// "VersusUnlockCharacterPopup", opened with [hero]. While a free trial is available it offers
// only the trial; else the hero's ways to unlock: videos (watched/total), gold or ruby, or both
// side by side. Purchases go through the message popup's confirmation; the last video unlocks
// through the versus panel.
class VersusUnlockCharacterPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "VersusUnlockCharacterPopup";
    static constexpr float yPosOffSet = 130;  // the two buttons' distance from the middle

    eng::Ref<eng::ui::Text> charName, charHP, charMP, charAtk, charCrit, mainText;
    eng::Ref<eng::ui::Image> charAnim;  // the hero's look
    eng::Ref<eng::ui::Button> closeButton, buyCoinButton, buyDiamondButton, freeTrialButton,
        watchAdsButton;
    eng::Ref<eng::ui::Text> coinValue, diamondValue, adsText;
    eng::Ref<eng::GameObject> orText;
    Hero currentHero = Hero::Gomu;

    std::string trialString = "YOU CAN TRIAL CHARACTER ONCE PER 15 MINUTES";
    std::string goldString = "USE GOLD TO UNLOCK THIS CHARACTER";
    std::string gemString = "USE GEM TO UNLOCK THIS CHARACTER";
    std::string adsString = "WATCH ADS TO UNLOCK THIS CHARACTER";
    std::string goldAdsString = "USE GOLD OR WATCH ADS TO UNLOCK THIS CHARACTER";
    std::string gemAdsString = "USE GEM OR WATCH ADS TO UNLOCK THIS CHARACTER";

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

    void OnBuyClick(bool gold);
    void OnWatchAdsClick();
    void OnFreeTrialClick();

protected:
    void Awake() override;

private:
    void Show();
    int ShownPrice(const eng::Ref<eng::ui::Text>& text) const;
};

// "VersusInfoPopup", opened with [difficulty].
class VersusInfoPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "VersusInfoPopup";

    eng::Ref<eng::ui::Text> rewardText, aiLevelText, goldReward, gemReward;
    eng::Ref<eng::ui::Button> closeButton;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

protected:
    void Awake() override;
};
