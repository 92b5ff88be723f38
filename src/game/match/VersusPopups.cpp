/*
 * Fills and drives two popups: one offers the ways to unlock or try a locked hero, the other shows
 * a difficulty's rewards. For the first, Init reads the hero and Show picks the buttons from the
 * trial state, the price and the video record. A buy click reads the price back from the shown
 * text and hands it to a message popup, so no balance changes here. Video results may come after
 * the popup has gone, so the callbacks hold a Ref and look up the singletons again.
 */
#include "game/match/VersusPopups.h"

#include <charconv>
#include <string>

#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/ModePanelParts.h"
#include "game/match/VersusModePanel.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using P = ModePanelParts;
constexpr std::string_view kUnlock = "VersusUnlockCharacterPopup";

// Also turns the button on, so Show can hide all four buttons first and then place just the ones
// it offers.
void PlaceX(const eng::Ref<eng::ui::Button>& button, float x) {
    if (eng::ui::Button* b = button.Get()) {
        b->gameObject().SetActive(true);
        eng::ui::RectTransform::Of(b->gameObject()).anchoredPosition.x = x;
    }
}

}  // namespace

void VersusUnlockCharacterPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("charName", charName);
    binder.Bind("charHP", charHP);
    binder.Bind("charMP", charMP);
    binder.Bind("charAtk", charAtk);
    binder.Bind("charCrit", charCrit);
    binder.Bind("mainText", mainText);
    binder.Bind("charAnim", charAnim);
    binder.Bind("closeButton", closeButton);
    binder.Bind("buyCoinButton", buyCoinButton);
    binder.Bind("buyDiamondButton", buyDiamondButton);
    binder.Bind("freeTrialButton", freeTrialButton);
    binder.Bind("watchAdsButton", watchAdsButton);
    binder.Bind("coinValue", coinValue);
    binder.Bind("diamondValue", diamondValue);
    binder.Bind("adsText", adsText);
    binder.Bind("orText", orText);
}

void VersusUnlockCharacterPopup::Awake() {
    P::OnClick(closeButton, [this] {
        UILinks::PlayClickSound();
        ClosePopup();
    });
    P::OnClick(buyCoinButton, [this] { OnBuyClick(true); });
    P::OnClick(buyDiamondButton, [this] { OnBuyClick(false); });
    P::OnClick(watchAdsButton, [this] { OnWatchAdsClick(); });
    P::OnClick(freeTrialButton, [this] { OnFreeTrialClick(); });
}

void VersusUnlockCharacterPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // Has to come before Show, which takes the look, the price and the video record from
    // currentHero.
    API::UI::ReadParam(parameters, 0, currentHero, kUnlock);
    Show();
}

// Runs from Init and again after a counted video that did not unlock the hero, so it resets the
// buttons before it chooses.
void VersusUnlockCharacterPopup::Show() {
    if (eng::Resources* resources = GetWorld().GetServices().resources.get()) {
        if (auto look = P::LookOf(*resources, currentHero)) {
            P::SetText(charName, look->name);
            P::SetText(charHP, std::to_string(look->health));
            P::SetText(charMP, std::to_string(look->mana));
            P::SetText(charAtk, std::to_string(look->attack));
            P::SetText(charCrit, std::to_string(look->crit));
            P::SetSprite(charAnim, look->avatar);
        }
    }
    for (const auto* b : {&buyCoinButton, &buyDiamondButton, &freeTrialButton, &watchAdsButton})
        P::Show(*b, false);
    P::Show(orText.Get(), false);

    const VersusModePanel* panel = VersusModePanel::Ins();
    if (panel && panel->IsFreeTrialTime()) {
        PlaceX(freeTrialButton, 0);
        P::SetText(mainText, trialString);
        return;
    }
    const std::optional<HeroesData::HeroPrice> price = HeroesData::PriceOf(currentHero);
    // A hero without a price counts as Video, which keeps the buy buttons hidden in the branches
    // below. The Video kind also falls to the coin pair in the next two lines, but that button is
    // then never placed.
    const BuyType kind = price ? price->heroBuyType : BuyType::Video;
    const auto& buy = kind == BuyType::Diamond ? buyDiamondButton : buyCoinButton;
    const auto& value = kind == BuyType::Diamond ? diamondValue : coinValue;
    // The cast drops any fraction, so the text is a whole number that ShownPrice can parse back on
    // a buy click.
    if (price)
        P::SetText(value, std::to_string(static_cast<int>(price->value)));
    const HeroesData* roster = HeroesData::Ins();
    // Without a roster this iterator belongs to no map and must not be compared, so the test below
    // checks roster first.
    const auto ads = roster ? roster->HeroesAds().find(currentHero)
                            : std::map<Hero, HeroesData::BuyWithAds>::const_iterator{};
    if (roster && ads != roster->HeroesAds().end()) {
        P::SetText(adsText, std::to_string(ads->second.currentAdsWatch) + "/" +
                                std::to_string(ads->second.totalAdsWatch));
        if (kind == BuyType::Video) {
            PlaceX(watchAdsButton, 0);
            P::SetText(mainText, adsString);
        } else {
            // Two ways to unlock stand side by side: the video button at 130, the buy button at
            // -130, with the "or" text shown as well.
            PlaceX(watchAdsButton, yPosOffSet);
            P::Show(orText.Get(), true);
            PlaceX(buy, -yPosOffSet);
            P::SetText(mainText, kind == BuyType::Coin ? goldAdsString : gemAdsString);
        }
        return;
    }
    if (kind == BuyType::Video)
        return;  // nothing sells it (no price and no video record)
    PlaceX(buy, 0);
    P::SetText(mainText, kind == BuyType::Coin ? goldString : gemString);
}

// Takes the whole text or nothing: "250" gives 250, while "1,000" stops at the comma and gives -1.
// An empty text, a negative number and one too large for int give -1 too. Zero is a valid price,
// so callers test for below zero.
int VersusUnlockCharacterPopup::ShownPrice(const eng::Ref<eng::ui::Text>& text) const {
    const std::string shown = text ? text->text : std::string();
    int value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc{} || end != shown.data() + shown.size() || value < 0) {
        eng::Log::Error("VersusUnlockCharacterPopup: the price '{}' is not a whole number", shown);
        return -1;
    }
    return value;
}

void VersusUnlockCharacterPopup::OnBuyClick(bool gold) {
    UILinks::PlayClickSound();
    const int price = ShownPrice(gold ? coinValue : diamondValue);
    const GameDataManager* data = GameDataManager::Ins();
    if (price < 0 || !data)
        return;
    const int balance = gold ? data->Gold() : data->Ruby();
    const std::string asker(PanelNames::VERSUS_MODE_PANEL);
    // A balance equal to the price is enough: 500 against 500 goes on to the confirmation.
    if (balance < price) {
        P::Open(PanelNames::MESSAGE_POPUP,
                {gold ? MessagePopupType::NotEnoughGold : MessagePopupType::NotEnoughGem, asker});
        return;
    }
    // The confirmation gets the price and the hero after the asker, in this order, while the
    // message for a short balance gets the asker alone.
    P::Open(PanelNames::MESSAGE_POPUP,
            {gold ? MessagePopupType::EnoughGold : MessagePopupType::EnoughGem, asker, price,
             currentHero});
}

void VersusUnlockCharacterPopup::OnWatchAdsClick() {
    UILinks::PlayClickSound();
    // The video ends later, when this popup may be gone. The Ref lets the callback test for that,
    // and the copied hero lets the video count either way.
    eng::Ref<VersusUnlockCharacterPopup> self = this;
    const Hero hero = currentHero;
    ModeLinks::WatchRewardedVideo(GetWorld(), "watch_video_ads", [self, hero](bool completed) {
        HeroesData* roster = HeroesData::Ins();
        if (!completed || !roster)
            return;
        roster->WatchVideo(hero, [self](bool unlocked) {
            VersusUnlockCharacterPopup* popup = self.Get();
            if (unlocked) {
                if (popup)
                    popup->ClosePopup();
                // UnlockHero takes no hero and works on the panel's own OpeningHero. It also opens
                // the reward popup, so this popup closes first.
                if (VersusModePanel* panel = VersusModePanel::Ins())
                    panel->UnlockHero();
            } else if (popup) {
                // Still locked: draws the popup again so that the watched/total text shows the new
                // count.
                popup->Show();
            }
        });
    });
}

void VersusUnlockCharacterPopup::OnFreeTrialClick() {
    UILinks::PlayClickSound();
    eng::Ref<VersusUnlockCharacterPopup> self = this;
    const Hero hero = currentHero;
    ModeLinks::WatchRewardedVideo(GetWorld(), "x2_reward_win", [self, hero](bool completed) {
        if (!completed)
            return;
        // The roster records the trial before the panel is told, so OnFreeTrial runs with the
        // trial already in place. Both steps happen even if the popup has gone.
        if (HeroesData* roster = HeroesData::Ins())
            roster->TrialHero(hero);
        if (VersusModePanel* panel = VersusModePanel::Ins())
            panel->OnFreeTrial(hero);
        if (VersusUnlockCharacterPopup* popup = self.Get())
            popup->ClosePopup();
    });
}

void VersusInfoPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("rewardText", rewardText);
    binder.Bind("aiLevelText", aiLevelText);
    binder.Bind("goldReward", goldReward);
    binder.Bind("gemReward", gemReward);
    binder.Bind("closeButton", closeButton);
}

void VersusInfoPopup::Awake() {
    P::OnClick(closeButton, [this] {
        UILinks::PlayClickSound();
        ClosePopup();
    });
}

void VersusInfoPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // The match's current difficulty is the starting value, kept if ReadParam leaves d alone.
    VersusDifficult d = GameManager::versusDifficulty;
    API::UI::ReadParam(parameters, 0, d, "VersusInfoPopup");
    P::SetText(rewardText, "REWARD: " + std::to_string(ModeLinks::VersusRewardRemain(d)) + "/" +
                               std::to_string(GameDataManager::versusRewardTimesPerDay));
    // Only the difficulty's name goes through the upper-casing; the colour tag around "AI" stays
    // as written.
    P::SetText(aiLevelText, "<color=#EF951A>AI</color> LEVEL: " + eng::ToUpperAscii(ToString(d)));
    P::SetText(goldReward, std::to_string(GameDataManager::GetVersusGoldReward(d)));
    P::SetText(gemReward, std::to_string(GameDataManager::GetVersusRubyReward(d)));
}
