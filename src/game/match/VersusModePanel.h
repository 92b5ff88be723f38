// VersusModePanel: "VersusModePanel" — the difficulty, the hero grid (owned heroes first, the
// random entry in front, locked heroes with their price kind and the free-trial badge), both
// sides' picks in turn with their looks and numbers, and the way to the boost popup.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/Hero.h"
#include "game/match/VersusDifficult.h"
#include "game/match/VersusPicks.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"

namespace eng {
class GameObject;
class SkeletonGraphic;
}  // namespace eng
namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

// The newest instance wins. The grid is built when it wakes from the sub-layout "heroBoxLayout"
// (one box per hero in Hero order behind the random box). Each open shows the current
// difficulty, restarts the picks (InitVersus), re-reads every box and re-sorts the grid. The
// free-trial cool-down is read from the saved time of the last trial, every second while shown.
// Main loop only.
class VersusModePanel : public UISingleton<VersusModePanel> {
public:
    static constexpr std::string_view kPanelClass = "VersusModePanel";
    static constexpr int kFreeTrialCooldown = 600;

    // One side of the picks.
    struct Side {
        eng::Ref<eng::ui::Text> name, hp, atk, mp, crit;
        eng::Ref<eng::SkeletonGraphic> anim;  // the hero itself, animated
        eng::Ref<eng::ui::Image> figure;      // the random pick's picture
        eng::Ref<eng::ui::Image> ava;         // VersusSmallAvaBox
        eng::Ref<eng::GameObject> questionMark, highLight;
        eng::Ref<eng::GameObject> light;
        eng::Ref<eng::GameObject> select;  // the selection frame
    };
    struct HeroBox {
        Hero hero = Hero::Gomu;
        eng::Ref<eng::GameObject> root;
        eng::Ref<eng::ui::Image> ava;
        eng::Ref<eng::GameObject> lockCover;
        eng::Ref<eng::ui::Image> priceIcon;
        eng::Ref<eng::ui::Image> outline;
        eng::Ref<eng::GameObject> trialBadge;
        bool locked = false;
    };

    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::RectTransform> heroBoxesHolder;
    eng::Ref<eng::GameObject> randomBox;
    eng::Ref<eng::ui::Button> pickButton;
    eng::Ref<eng::ui::Text> pickButtonText;
    eng::Ref<eng::ui::Button> fightButton;
    eng::Ref<eng::ui::Button> infoButton;
    eng::Ref<eng::GameObject> freeTrialHolder;
    eng::Ref<eng::ui::Text> freeTrialTimer;
    // The difficulty selector.
    eng::Ref<eng::ui::Button> changeVersusSettingButton;
    eng::Ref<eng::ui::Text> currentVersusDifficultText;
    eng::Ref<eng::GameObject> difficultyHolder;
    std::vector<eng::Ref<eng::ui::Button>> selectDifficulties;  // Easy..Extreme
    Side player, comp;
    std::string heroBoxLayout = "UI/Versus/HeroBox";
    std::string randomAva = "UI/IconRandom";
    std::string blueButton = "UI/ButtonBlue", yellowButton = "UI/ButtonYellow",
                blackButton = "UI/ButtonGrey";
    std::string goldIcon = "UI/IconCoin", diamondIcon = "UI/IconGem", adsIcon = "UI/IconPlay";

    std::map<Hero, HeroBox> heroBoxes;
    VersusPicks picks;
    Hero OpeningHero() const { return openingHero_; }
    bool IsFreeTrialTime() const { return isFreeTrialTime_; }

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

    void InitVersus();
    void SetSelectedCharacter(Hero hero);
    void SetSelectedRandomCharacter();
    void OnPickClick();
    void OnFreeTrial(Hero hero);
    // Unlocks OpeningHero for good and opens the reward popup with it.
    void UnlockHero();
    // Re-reads every box and re-sorts the grid: available heroes first, then locked, each in
    // Hero order, behind the random box.
    void RefreshBoxes();
    // Seconds of the trial cool-down left (negative once over); updates IsFreeTrialTime.
    int CheckFreeTrial();
    void SelectDifficulty(VersusDifficult difficulty);

protected:
    void SingletonAwake() override;
    void Update() override;

private:
    void BuildGrid();
    void OnBoxClick(Hero hero);
    void ShowTurn();
    void ShowSide(Side& side, const VersusPicks::Frame& frame, Hero hero);
    void MoveFrame(Side& side, const VersusPicks::Frame& frame);
    void ShowDifficulty();

    Hero openingHero_ = Hero::Gomu;
    bool isFreeTrialTime_ = false;
    float nextTrialCheck_ = 0;
};
