// SelectHeroController: the hero selection screen "SelectHeroPanel" — every hero as a box, owned
// ones first; the highlighted hero's portrait, name and stats; making an owned hero the current
// one; buying a locked one with gold, ruby or rewarded videos; in training, one match with a
// locked hero after a video, every ten minutes; and the fight button.
#pragma once

#include <map>
#include <string>

#include "game/combat/Hero.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui
class HeroBox;
class Timer;

// Opened by name; the game mode (GameManager::gameMode) decides the fight and back targets:
// Story, Survival, Trainning, or None when browsing from home (no fight button). The boxes are
// built once from the layout "UI/Hero/HeroBox" under heroBoxesHolder.
//
// A price is always the roster's, never read back from a label. A purchase by gold or ruby goes
// through the message popup, whose confirm takes the price and calls BuyHero (UILinks
// buySelectedHero); a video unlock counts only a completed video. In versus mode the boxes are
// the versus panel's business and pressing one here does nothing.
class SelectHeroController : public UISingleton<SelectHeroController> {
public:
    static constexpr const char* kPanelClass = "SelectHeroController";
    static constexpr const char* kBoxLayout = "UI/Hero/HeroBox";

    eng::Ref<eng::ui::Button> ButtonBack, fightButton, freeTrialButton;
    eng::Ref<eng::GameObject> freeTrialCountdownHolder;
    eng::Ref<Timer> freeTrialTimer;
    eng::Ref<eng::GameObject> heroBoxesHolder;
    eng::Ref<eng::ui::Text> heroesNumberText;
    eng::Ref<eng::ui::RectTransform> diamondTag, coinTag, adsTag;
    eng::Ref<eng::ui::Text> diamondText, coinText, adsText;
    eng::Ref<eng::GameObject> blackTag, orText;
    eng::Ref<eng::ui::Image> heroAnim;
    eng::Ref<eng::ui::Text> heroName, healthText, attackText, manaText, critText;

    std::string goldOutline = "UI/OutlineRingSun", goldIcon = "UI/IconGold";
    std::string diamondOutline = "UI/OutlineRingRose", diamondIcon = "UI/IconRuby";
    std::string adsOutline = "UI/OutlineRingLeaf", adsIcon = "UI/IconPlay";
    std::string shopOutline = "UI/OutlineRingAsh", shopeIcon = "UI/IconLock";
    float yPosOffSet = 130;
    std::map<Hero, eng::Ref<HeroBox>> heroBoxes;

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    bool IsFreeTrialTime() const { return isFreeTrialTime_; }
    // The hero the screen shows (may be locked).
    Hero Highlighted() const;

    void SetSelectedCharacter(Hero hero);
    void SetBuyTag(Hero hero);
    void SetFightButton(Hero hero);
    // The highlighted hero is bought: unlocked, shown as owned, and granted through the reward
    // popup. Does nothing for a hero already owned or one that cannot be bought.
    void BuyHero();
    void RecheckBoxesStatus();
    void ResetSiblingIndexHeroBoxes();

    void OnSelectHero(HeroBox& box);
    void OnBuyWithGold();
    void OnBuyWithRuby();
    void OnUnlockByVideo();
    void OnFreeTrial();
    void OnBack();
    void OnFight();
    void StartFreeTrialTime(int second);

protected:
    void SingletonAwake() override;

private:
    void BuildBoxes();
    void Buy(bool ruby);
    void UpdateCount();
    void CloseAndOpen(std::string_view panel);
    // Story: the opponent popup; survival: the survival panel. False in any other mode.
    bool LeaveForMode();
    void StartTraining(Hero hero);
    // Without the menu music, into the game scene.
    void LoadFight();

    bool isFreeTrialTime_ = false;
    bool videoPending_ = false;
};
