/*
 * Drives the hero selection screen: a grid of boxes, the figures of the highlighted hero, the ways
 * to get that hero, and the way on to a fight. SingletonAwake wires the buttons, starts the trial
 * countdown and builds the boxes, and Init refreshes them for the current game mode. Two choices
 * live in the roster: the highlighted hero, which may be locked, and the current hero, which
 * OnSelectHero changes only to an unlocked one. Buying, videos and the trial act on the
 * highlighted hero, and SetSelectedCharacter brings texts, price tags and fight buttons into line
 * with it.
 */
#include "game/progress/SelectHeroController.h"
#include "game/online/AdManager.h"

#include <vector>

#include "game/app/AppManager.h"
#include "game/app/SceneNames.h"
#include "game/audio/AudioController.h"
#include "game/combat/CharacterInformation.h"
#include "game/combat/PlayerStats.h"
#include "game/match/GameManager.h"
#include "game/progress/Constants.h"
#include "game/progress/EconomyUI.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroBox.h"
#include "game/progress/HeroesData.h"
#include "game/progress/OfferClock.h"
#include "game/progress/Timer.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using economy::Show;

namespace {

// For steps that cannot go on without a roster, so its absence is logged. Methods that only
// refresh the display ask HeroesData directly and return quietly.
HeroesData* Roster() {
    HeroesData* roster = HeroesData::Ins();
    if (!roster)
        eng::Log::Error("SelectHeroPanel: no hero roster");
    return roster;
}

void PlaceX(const eng::Ref<eng::ui::RectTransform>& tag, float x) {
    if (eng::ui::RectTransform* r = tag.Get())
        r->anchoredPosition.x = x;
}

bool Training() {
    return GameManager::gameMode == GamePlayMode::Trainning;
}

}  // namespace

// --- set-up ---

void SelectHeroController::BindLayout(eng::ui::LayoutBinder& binder) {
    UISingleton::BindLayout(binder);
    binder.Bind("ButtonBack", ButtonBack);
    binder.Bind("fightButton", fightButton);
    binder.Bind("freeTrialButton", freeTrialButton);
    binder.Bind("freeTrialCountdownHolder", freeTrialCountdownHolder);
    binder.Bind("freeTrialTimer", freeTrialTimer);
    binder.Bind("heroBoxesHolder", heroBoxesHolder);
    binder.Bind("heroesNumberText", heroesNumberText);
    binder.Bind("diamondTag", diamondTag);
    binder.Bind("coinTag", coinTag);
    binder.Bind("adsTag", adsTag);
    binder.Bind("diamondText", diamondText);
    binder.Bind("coinText", coinText);
    binder.Bind("adsText", adsText);
    binder.Bind("blackTag", blackTag);
    binder.Bind("orText", orText);
    binder.Bind("heroAnim", heroAnim);
    binder.Bind("heroName", heroName);
    binder.Bind("healthText", healthText);
    binder.Bind("attackText", attackText);
    binder.Bind("manaText", manaText);
    binder.Bind("critText", critText);
    auto& f = binder.Fields();
    // The member is its own fallback, so a layout without the key keeps the value it already has.
    // SetBuyTag uses it as a horizontal distance.
    f.Optional("yPosOffSet", yPosOffSet, yPosOffSet);
    // Each sprite id likewise falls back to its present value. The keys are matched as spelled
    // here, "shopeIcon" included, so renaming one means changing the layouts too.
    for (auto [key, sprite] :
         {std::pair{"goldOutline", &goldOutline}, std::pair{"goldIcon", &goldIcon},
          std::pair{"diamondOutline", &diamondOutline}, std::pair{"diamondIcon", &diamondIcon},
          std::pair{"adsOutline", &adsOutline}, std::pair{"adsIcon", &adsIcon},
          std::pair{"shopOutline", &shopOutline}, std::pair{"shopeIcon", &shopeIcon}}) {
        f.Optional(key, *sprite, *sprite);
    }
}

void SelectHeroController::SingletonAwake() {
    economy::OnClick(ButtonBack, [this] { OnBack(); });
    // The tags are bound as rectangles because SetBuyTag moves them, so the button has to be
    // looked up on the same object. A tag without one is still shown but gets no tap handler.
    if (eng::ui::RectTransform* tag = coinTag.Get()) {
        if (auto* b = tag->gameObject().GetComponent<eng::ui::Button>())
            b->onClick.AddListener([this] { OnBuyWithGold(); });
    }
    if (eng::ui::RectTransform* tag = diamondTag.Get()) {
        if (auto* b = tag->gameObject().GetComponent<eng::ui::Button>())
            b->onClick.AddListener([this] { OnBuyWithRuby(); });
    }
    if (eng::ui::RectTransform* tag = adsTag.Get()) {
        if (auto* b = tag->gameObject().GetComponent<eng::ui::Button>())
            b->onClick.AddListener([this] { OnUnlockByVideo(); });
    }
    economy::OnClick(fightButton, [this] { OnFight(); });
    economy::OnClick(freeTrialButton, [this] { OnFreeTrial(); });

    // The time left arrives through a callback, is limited against the full countdown and then
    // sets the timer going. isFreeTrialTime_ follows from that and not from the saved time
    // directly.
    if (GameDataManager* data = GameDataManager::Ins()) {
        data->GetFreeTrialTrainingTimeLeft([this](int left) {
            StartFreeTrialTime(
                economy::CappedSecondsLeft(left, Constants::FREE_TRIAL_COUNT_DOWN_TIME));
        });
    }
    BuildBoxes();
    if (Timer* timer = freeTrialTimer.Get()) {
        // When the countdown ends the saved time is read again, so the flag comes from the save
        // before the boxes are refreshed with it.
        timer->onCountDownComplete.push_back([self = eng::Ref<SelectHeroController>(this)] {
            SelectHeroController* p = self.Get();
            GameDataManager* data = GameDataManager::Ins();
            if (!p || !data)
                return;
            data->GetFreeTrialTrainingTimeLeft([p](int left) {
                p->StartFreeTrialTime(
                    economy::CappedSecondsLeft(left, Constants::FREE_TRIAL_COUNT_DOWN_TIME));
            });
            p->RecheckBoxesStatus();
            if (Training()) {
                Show(p->freeTrialCountdownHolder, false);
                Show(p->freeTrialButton, true);
                // Comes last so that it can overrule the two lines above: for a hero already owned
                // it hides the trial button and the countdown again.
                p->SetFightButton(p->Highlighted());
            }
        });
    }
}

// Makes one box per hero and records it in heroBoxes, through which the other methods find it.
// Without a roster or a holder the map stays empty and those methods simply have no box to touch.
void SelectHeroController::BuildBoxes() {
    const HeroesData* roster = Roster();
    eng::GameObject* holder = heroBoxesHolder.Get();
    if (!roster || !holder)
        return;
    eng::ui::LayoutLoader& loader = eng::ui::UISystem::Of(GetWorld()).Loader();
    for (Hero hero : AllHeroes()) {
        const auto built = loader.Open(kBoxLayout, &holder->transform());
        HeroBox* box = built ? built->root->GetComponent<HeroBox>() : nullptr;
        if (!box) {
            eng::Log::Error("SelectHeroPanel: box layout '{}' has no HeroBox", kBoxLayout);
            // All boxes come from the same layout, so one without a HeroBox means the rest would
            // fail as well.
            return;
        }
        std::string ava;
        // A hero without a record keeps an empty portrait but still gets a box. Where a super form
        // exists its portrait is preferred, the same choice SetSelectedCharacter makes for the
        // large figure.
        if (const auto info = roster->HeroesInfo().find(hero);
            info != roster->HeroesInfo().end() && info->second.heroAnim) {
            const CharacterInformation& record = *info->second.heroAnim;
            ava = record.haveSuperSayan ? record.sayanAva : record.normalAva;
        }
        // The shop look is the fallback for a hero without a price; a price replaces it according
        // to how the hero is bought.
        std::string outline = shopOutline, icon = shopeIcon;
        if (const auto price = HeroesData::PriceOf(hero)) {
            switch (price->heroBuyType) {
                case BuyType::Coin:
                    outline = goldOutline, icon = goldIcon;
                    break;
                case BuyType::Diamond:
                    outline = diamondOutline, icon = diamondIcon;
                    break;
                case BuyType::Video:
                    outline = adsOutline, icon = adsIcon;
                    break;
            }
        }
        box->InitHeroBox(hero, ava, outline, icon);
        box->onSelect = [this](HeroBox& b) { OnSelectHero(b); };
        heroBoxes[hero] = box;
    }
    // Boxes were added in AllHeroes order, so the owned ones still have to be moved to the front.
    ResetSiblingIndexHeroBoxes();
}

void SelectHeroController::Init(const API::UI::UIParams& parameters) {
    UISingleton::Init(parameters);
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins())
        ads->ShowBanner();
    // These three settings must come before RecheckBoxesStatus. In training that call reaches
    // SetFightButton, which decides anew on all three; in other modes they stay as set here.
    Show(fightButton, GameManager::gameMode != GamePlayMode::None);
    Show(freeTrialButton, false);
    Show(freeTrialCountdownHolder, false);
    UpdateCount();
    RecheckBoxesStatus();
    ResetSiblingIndexHeroBoxes();
}

// --- the boxes ---

Hero SelectHeroController::Highlighted() const {
    const HeroesData* roster = HeroesData::Ins();
    // Without a roster this still names a hero, so the answer alone does not prove that one is
    // highlighted. Buy, OnUnlockByVideo and BuyHero check the roster before they ask.
    return roster ? roster->SelectHeroInUI() : Hero::Gomu;
}

void SelectHeroController::UpdateCount() {
    if (const HeroesData* roster = HeroesData::Ins()) {
        economy::SetText(heroesNumberText, "UNLOCKED: " + std::to_string(roster->UnlockedHero()) +
                                               "/" + std::to_string(roster->TotalHero()));
    }
}

// Brings each box's lock and light into line with the roster. It also moves the highlight back to
// the current hero, so a locked hero the player was only looking at loses it.
void SelectHeroController::RecheckBoxesStatus() {
    HeroesData* roster = Roster();
    if (!roster)
        return;
    // Boxes are told of the trial only in training and only while it is ready. In any other mode a
    // finished countdown changes nothing on them.
    const bool trial = Training() && isFreeTrialTime_;
    for (auto& [hero, ref] : heroBoxes) {
        HeroBox* box = ref.Get();
        if (!box)
            continue;
        box->SetLockStatus(!roster->IsUnlocked(hero), trial);
        const bool current = hero == roster->CurrentHero();
        box->SetLight(current);
        if (current) {
            roster->SetSelectHeroInUI(hero);
            SetSelectedCharacter(hero);
        }
    }
}

// Orders the grid in two passes, owned heroes first and locked ones after, each group in AllHeroes
// order. For A, B, C, D with B and D owned, the indices become B 0, D 1, A 2, C 3. Heroes without
// a living box are skipped without using up an index.
void SelectHeroController::ResetSiblingIndexHeroBoxes() {
    const HeroesData* roster = HeroesData::Ins();
    if (!roster)
        return;
    int index = 0;
    for (bool owned : {true, false}) {
        for (Hero hero : AllHeroes()) {
            const auto it = heroBoxes.find(hero);
            if (it == heroBoxes.end() || !it->second || roster->IsUnlocked(hero) != owned)
                continue;
            it->second->transform().SetSiblingIndex(index++);
        }
    }
    // Placed now, not at the next drawing: a tap that comes first must find each box where it
    // will show.
    if (eng::GameObject* holder = heroBoxesHolder.Get()) {
        if (auto* grid = holder->GetComponent<eng::ui::GridLayout>())
            grid->Apply();
    }
}

void SelectHeroController::OnSelectHero(HeroBox& box) {
    HeroesData* roster = Roster();
    // In versus mode taps on the boxes are ignored altogether.
    if (!roster || GameManager::gameMode == GamePlayMode::Versus)
        return;
    // Both conditions are needed: the roster may already name this hero while its box is unlit,
    // and then the tap must still light it.
    if (box.hero == roster->SelectHeroInUI() && box.IsLit())
        return;
    economy::PlayClick();
    // The old box is found through the roster, so its light has to go out before the highlight is
    // overwritten below.
    if (const auto it = heroBoxes.find(roster->SelectHeroInUI());
        it != heroBoxes.end() && it->second)
        it->second->SetLight(false);
    roster->SetSelectHeroInUI(box.hero);
    box.SetLight(true);
    // A locked hero is highlighted so that its price can be seen, but the hero used for fights and
    // the roster's current hero stay as they were.
    if (roster->IsUnlocked(box.hero)) {
        GameManager::AssignHero(box.hero);
        roster->SetCurrentHero(box.hero);
    }
    SetSelectedCharacter(box.hero);
}

// --- the hero shown ---

void SelectHeroController::SetSelectedCharacter(Hero hero) {
    const HeroesData* roster = HeroesData::Ins();
    if (!roster)
        return;
    // A hero without a record leaves the previous figure and numbers in place. The buy tag and the
    // fight button below are refreshed either way.
    if (const auto info = roster->HeroesInfo().find(hero); info != roster->HeroesInfo().end()) {
        if (const CharacterInformation* record = info->second.heroAnim.get()) {
            if (eng::ui::Image* figure = heroAnim.Get())
                figure->sprite = record->haveSuperSayan ? record->sayanAva : record->normalAva;
            economy::SetText(heroName, record->charName);
            if (const PlayerStats* s = info->second.heroStats.get()) {
                // One flag picks the whole set, so health, attack, mana and critical rate all
                // describe the same form as the figure shown.
                const bool super = record->haveSuperSayan;
                economy::SetText(healthText,
                                 std::to_string(super ? s->superSayanHealth : s->normalHealth));
                economy::SetText(attackText, std::to_string(super ? s->superSayanAttackDamage
                                                                  : s->normalAttackDamage));
                economy::SetText(manaText,
                                 std::to_string(super ? s->superSayanMana : s->normalMana));
                economy::SetText(critText,
                                 std::to_string(super ? s->superSayanCritRate : s->normalCritRate));
            }
        }
    }
    SetBuyTag(hero);
    SetFightButton(hero);
}

// Chooses the tags for one hero. An owned hero shows only blackTag; a locked one shows a price
// tag, a video tag, or both with orText. All are hidden first, because the previous hero may have
// used a different set.
void SelectHeroController::SetBuyTag(Hero hero) {
    for (const auto* tag : {&diamondTag, &coinTag, &adsTag})
        Show(*tag, false);
    Show(orText, false);
    Show(blackTag, false);
    const HeroesData* roster = HeroesData::Ins();
    if (!roster)
        return;
    if (roster->IsUnlocked(hero)) {
        Show(blackTag, true);
        return;
    }
    const auto price = HeroesData::PriceOf(hero);
    const bool gold = price && price->heroBuyType == BuyType::Coin;
    const bool ruby = price && price->heroBuyType == BuyType::Diamond;
    // The diamond pair is also picked when there is no coin price at all. That does no harm, as
    // the branches below return before using it unless gold or ruby holds.
    const auto& priceTag = gold ? coinTag : diamondTag;
    const auto& priceText = gold ? coinText : diamondText;
    if (const auto ads = roster->HeroesAds().find(hero); ads != roster->HeroesAds().end()) {
        economy::SetText(adsText, std::to_string(ads->second.currentAdsWatch) + "/" +
                                      std::to_string(ads->second.totalAdsWatch));
        Show(adsTag, true);
        // With no price in coins or diamonds, the video tag stands alone in the centre.
        if (!gold && !ruby) {
            PlaceX(adsTag, 0);
            return;
        }
        // Two offers stand side by side: with yPosOffSet at 100 the video tag goes to x = 100 and
        // the price tag to x = -100.
        PlaceX(adsTag, yPosOffSet);
        Show(orText, true);
        PlaceX(priceTag, -yPosOffSet);
    } else if (gold || ruby) {
        PlaceX(priceTag, 0);
    } else {
        return;
    }
    // Only reached with gold or ruby true, which implies that price holds a value. Buy cuts the
    // price to a whole number in the same way, so the number shown is the number asked for: 99.9
    // would be 99 in both.
    economy::SetText(priceText, std::to_string(static_cast<int>(price->value)));
    Show(priceTag, true);
}

// Outside training the buttons stay as Init left them. In training the fight button is always
// shown, and a locked hero adds either the trial button or the countdown, never both.
void SelectHeroController::SetFightButton(Hero hero) {
    if (!Training())
        return;
    Show(fightButton, true);
    const HeroesData* roster = HeroesData::Ins();
    if (roster && roster->IsUnlocked(hero)) {
        Show(freeTrialButton, false);
        Show(freeTrialCountdownHolder, false);
        return;
    }
    Show(freeTrialButton, isFreeTrialTime_);
    Show(freeTrialCountdownHolder, !isFreeTrialTime_);
}

// --- buying ---

void SelectHeroController::OnBuyWithGold() {
    Buy(false);
}

void SelectHeroController::OnBuyWithRuby() {
    Buy(true);
}

// Only asks: it opens a message popup and neither takes money nor unlocks the hero. The popup is
// given this panel's name and, when the balance suffices, the cost and the hero as well.
void SelectHeroController::Buy(bool ruby) {
    economy::PlayClick();
    const HeroesData* roster = Roster();
    GameDataManager* data = GameDataManager::Ins();
    if (!roster || !data)
        return;
    const Hero hero = Highlighted();
    const auto price = HeroesData::PriceOf(hero);
    const BuyType kind = ruby ? BuyType::Diamond : BuyType::Coin;
    // The price must be in the currency of the tapped tag, otherwise the cost would be compared
    // with the wrong balance.
    if (roster->IsUnlocked(hero) || !price || price->heroBuyType != kind)
        return;
    const int cost = static_cast<int>(price->value);
    const int balance = ruby ? data->Ruby() : data->Gold();
    UICanvasManager* manager = economy::Panels("ask about the purchase");
    if (!manager)
        return;
    const std::string asker(PanelNames::SELECT_HERO_PANEL);
    // An exact match is enough: 500 in hand for a price of 500 takes the second branch, 499 the
    // first.
    if (balance < cost) {
        manager->OpenUI(
            PanelNames::MESSAGE_POPUP,
            {ruby ? MessagePopupType::NotEnoughGem : MessagePopupType::NotEnoughGold, asker});
    } else {
        manager->OpenUI(
            PanelNames::MESSAGE_POPUP,
            {ruby ? MessagePopupType::EnoughGem : MessagePopupType::EnoughGold, asker, cost, hero});
    }
}

void SelectHeroController::OnUnlockByVideo() {
    economy::PlayClick();
    const HeroesData* roster = Roster();
    if (!roster || videoPending_ || roster->IsUnlocked(Highlighted()))
        return;
    // Set before the video is requested, so another tap cannot ask for a second one. OnFreeTrial
    // respects the same flag, which keeps the two kinds of video from overlapping.
    videoPending_ = true;
    const Hero hero = Highlighted();
    const eng::Ref<SelectHeroController> self(this);
    const bool started = economy::WatchRewardedVideo(
        "watch_video_ads",
        [self, hero] {
            SelectHeroController* p = self.Get();
            HeroesData* r = HeroesData::Ins();
            // The player may have moved on to another hero while the video played: the video
            // counts for the hero it was watched for.
            if (!p || !r || r->IsUnlocked(hero))
                return;
            r->WatchVideo(hero, [p, r, hero](bool unlocked) {
                if (unlocked) {
                    // BuyHero works on the highlighted hero and takes no argument, so the
                    // highlight has to return to the hero the video was for first.
                    r->SetSelectHeroInUI(hero);
                    p->BuyHero();
                } else {
                    // The count has changed but the hero is still locked. The tag is redrawn for
                    // whichever hero is highlighted now, which need not be the one just watched
                    // for.
                    p->SetBuyTag(r->SelectHeroInUI());
                }
            });
        },
        [self] {
            if (SelectHeroController* p = self.Get())
                p->videoPending_ = false;
        });
    if (!started)
        videoPending_ = false;
}

// Unlocks the highlighted hero and brings the screen up to date. It charges nothing itself. An
// owned hero or a refused unlock ends it before anything on screen changes.
void SelectHeroController::BuyHero() {
    HeroesData* roster = Roster();
    if (!roster)
        return;
    const Hero hero = Highlighted();
    if (roster->IsUnlocked(hero) || !roster->UnlockHero(hero))
        return;
    // Must come before the reward popup is opened, since that popup takes the hero's name from the
    // application as it opens.
    if (AppManager* app = AppManager::Ins())
        app->SetHeroReward(std::string(ToString(hero)));
    GameManager::AssignHero(hero);
    if (const auto it = heroBoxes.find(hero); it != heroBoxes.end() && it->second)
        it->second->SetLockStatus(false, false);
    SetBuyTag(hero);
    UpdateCount();
    // An owned hero needs no trial, so both trial elements go, whichever of them was showing.
    if (Training()) {
        Show(fightButton, true);
        Show(freeTrialButton, false);
        Show(freeTrialCountdownHolder, false);
    }
    if (UICanvasManager* manager = economy::Panels("show the new hero"))
        manager->OpenUI(PanelNames::REWARD_POPUP, {ItemRewardType::character});
    // The hero now belongs to the owned group, so its box moves forward among the others.
    ResetSiblingIndexHeroBoxes();
}

// --- training's free trial ---

void SelectHeroController::StartFreeTrialTime(int second) {
    Timer* timer = freeTrialTimer.Get();
    // With no timer to count, the flag is settled at once: 0 seconds left means the trial is
    // ready, 30 means it is not, and nothing here changes that later.
    if (!timer) {
        isFreeTrialTime_ = second <= 0;
        return;
    }
    // The timer reports through the callback whether the countdown is finished, and that answer is
    // what the boxes, SetFightButton and OnFreeTrial go by.
    timer->CountDown(second, [this](bool finished) { isFreeTrialTime_ = finished; });
}

void SelectHeroController::OnFreeTrial() {
    economy::PlayClick();
    if (!isFreeTrialTime_ || videoPending_)
        return;
    videoPending_ = true;
    // The hero is fixed before the video starts, so a highlight changed meanwhile does not change
    // who goes into training.
    const Hero hero = Highlighted();
    const eng::Ref<SelectHeroController> self(this);
    const bool started = economy::WatchRewardedVideo(
        "training_free_trial",
        [self, hero] {
            SelectHeroController* p = self.Get();
            // Checked again after the video, because the trial may have stopped being available
            // since the tap.
            if (p && p->isFreeTrialTime_)
                p->StartTraining(hero);
        },
        [self] {
            if (SelectHeroController* p = self.Get())
                p->videoPending_ = false;
        });
    if (!started)
        videoPending_ = false;
}

// Uses up the trial: the countdown starts over and the present time is saved, so a later visit can
// work out how long is left. Both happen before the scene change. The hero is assigned for the
// fight only; it is not unlocked and does not become the roster's current hero.
void SelectHeroController::StartTraining(Hero hero) {
    StartFreeTrialTime(Constants::FREE_TRIAL_COUNT_DOWN_TIME);
    if (GameDataManager* data = GameDataManager::Ins())
        data->SetTraningFreeTrialTime(data->Now());
    GameManager::AssignHero(hero);
    LoadFight();
}

void SelectHeroController::LoadFight() {
    // The menu music is stopped here, ahead of the scene change, for a trial and an ordinary fight
    // alike.
    if (AudioController* audio = AudioController::Ins())
        audio->StopSound(SoundName::MenuMusic);
    UILinks::Run(UILinks::Get().loadScene, "LoadingController.LoadScene", SceneNames::GAME_SCENE);
}

// --- leaving ---

void SelectHeroController::CloseAndOpen(std::string_view panel) {
    UICanvasManager* manager = economy::Panels("leave the hero selection");
    // Checked before closing, so that without a manager this panel stays open and the player is
    // not left with no screen.
    if (!manager)
        return;
    manager->CloseUI(*this);
    manager->OpenUI(panel);
}

// Story and survival go back to their own pre-fight screen either way.
void SelectHeroController::OnBack() {
    economy::PlayClick();
    if (!LeaveForMode())
        CloseAndOpen(PanelNames::HOME_PANEL);
}

void SelectHeroController::OnFight() {
    economy::PlayClick();
    // Only modes without a pre-fight screen start the match from here. In story and survival the
    // button just confirms the hero and returns to that screen.
    if (!LeaveForMode())
        LoadFight();
}

// True means the mode had a screen of its own and the caller must do nothing more; false leaves
// the next step to the caller, home for OnBack and the match for OnFight.
bool SelectHeroController::LeaveForMode() {
    if (GameManager::gameMode == GamePlayMode::Story)
        CloseAndOpen(PanelNames::OPPONENT_INFOR_POPUP);
    else if (GameManager::gameMode == GamePlayMode::Survival)
        CloseAndOpen(PanelNames::SURVIVAL_PANEL);
    else
        return false;
    return true;
}
