// WinPopup: "GamePlay/WinPopup" — the match reward with its doubling by rewarded video, the
// stars, the quest report, the first-win hint and the rating prompt, then next level, replay or
// home.
#pragma once

#include <string>
#include <vector>

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Image;
class LayoutLoader;
class Text;
}  // namespace eng::ui

// Opened without parameters by the match flow; prepares itself once, when it first shows (every
// match builds a fresh game scene, so a fresh popup). The reward waiting to be claimed is held in
// goldRewardPending and rubyRewardPending until a claim pays it into GameDataManager's balances
// and zeroes it, so no path pays twice; paidGold and paidRuby keep what was paid. Amounts, the
// daily versus counts and the first-time flags are GameDataManager's; the doubling video is the
// game's rewarded offer (API::Ads::WatchRewardedVideo: network check, video ready, the video);
// the leaving buttons call the match's GameUIController.
class WinPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "WinPopup";
    static constexpr int kFirstBattleGold = 250;

    // The rating prompt opens after this many wins since the app started (unless rated).
    static bool IsRatePromptWin(int wins) { return wins == 4 || wins == 8; }

    // Three images each; the two sprite ids are [unlit, lit].
    std::vector<eng::Ref<eng::ui::Image>> bigStars, smallStars;
    std::vector<std::string> bigStarSprites{"UI/IconStarOff", "UI/IconStar"};
    std::vector<std::string> smallStarSprites{"UI/IconStarOff", "UI/IconStar"};
    eng::Ref<eng::GameObject> leftLeaf, rightLeaf, fireworks;  // optional
    eng::Ref<eng::ui::Button> backToHomeButton, replayButton, nextButton, tutorialButton;
    eng::Ref<eng::ui::Button> normalClaimButton, claimX2Button, noThanksButton;
    eng::Ref<eng::GameObject> normalButtonsHolder, goldReward, gemReward;
    eng::Ref<eng::ui::Text> goldRewardAmount, gemRewardAmount;

    bool isWatchAds = false;
    int goldRewardPending = 0;
    int rubyRewardPending = 0;
    int paidGold = 0;
    int paidRuby = 0;
    int stars = 0;

    static void Register(eng::ui::LayoutLoader& loader);
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // Factor 1, then the leaving buttons.
    void OnNoThanksClick();
    // The network check, then the "x2_reward_win" video; factor 2 only once it was watched.
    void OnClaimX2Click();
    void OnNextClick();
    void OnReplayClick();
    void OnHomeClick();

    // Pays f times the pending reward and zeroes it.
    void Claim(int factor);
    // The leaving buttons replace the claim buttons; the first story win shows its hint once.
    void ShowNormalButtons();

protected:
    void Awake() override;

private:
    void Prepare();
    void ShowReward();
    void OpenGameHeader();
    bool prepared_ = false;
};
