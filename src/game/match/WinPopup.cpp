/*
 * Shows a won match and pays its reward. Init runs Prepare once, which reports to the quests, sets
 * the reward by game mode and shows either the claim buttons or the leaving buttons. Story and
 * versus amounts wait in the pending fields until Claim adds them to the balances, while the first
 * battle is paid at once. Both claim handlers end in ShowNormalButtons, which hides the claim
 * buttons; the handlers test that state to refuse a second claim. Next, replay and home pass
 * control to GameUIController.
 */
#include "game/match/WinPopup.h"

#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/match/StoryModeData.h"
#include "game/online/AdOffers.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

// The currency header's panel class (registered by the home screen's boot).
constexpr std::string_view kGameHeaderClass = "GameHeader";
constexpr float kLeafAngle = 40;
constexpr float kLeafSwingSeconds = 2;

void Show(eng::GameObject* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

// Gives the GameObject behind a ref to either a component or a GameObject. An empty ref gives
// null, which Show ignores, so callers can pass parts that a layout lacks.
template <class T>
eng::GameObject* Obj(const eng::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, eng::GameObject>) {
        return ref.Get();
    } else {
        T* t = ref.Get();
        return t ? &t->gameObject() : nullptr;
    }
}

void OnClick(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
}

void OpenMessage(MessagePopupType type) {
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(PanelNames::MESSAGE_POPUP, {type});
}

}  // namespace

// Skips a class that is registered already, so it can be called again on the same loader.
void WinPopup::Register(eng::ui::LayoutLoader& loader) {
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<WinPopup>(std::string(kPanelClass));
}

void WinPopup::BindLayout(eng::ui::LayoutBinder& b) {
    Popup::BindLayout(b);
    b.BindList("bigStars", bigStars);
    b.BindList("smallStars", smallStars);
    // The leaves and the fireworks may be absent from a layout; Prepare copes with a null for each
    // of them.
    b.BindOptional("leftLeaf", leftLeaf);
    b.BindOptional("rightLeaf", rightLeaf);
    b.BindOptional("fireworks", fireworks);
    b.Bind("backToHomeButton", backToHomeButton);
    b.Bind("replayButton", replayButton);
    b.Bind("nextButton", nextButton);
    b.Bind("tutorialButton", tutorialButton);
    b.Bind("normalClaimButton", normalClaimButton);
    b.Bind("claimX2Button", claimX2Button);
    b.Bind("noThanksButton", noThanksButton);
    b.Bind("normalButtonsHolder", normalButtonsHolder);
    b.Bind("goldReward", goldReward);
    b.Bind("gemReward", gemReward);
    b.Bind("goldRewardAmount", goldRewardAmount);
    b.Bind("gemRewardAmount", gemRewardAmount);
    eng::RecordReader& r = b.Fields();
    // Each list is passed as its own default, so a layout without these fields keeps the sprites
    // set in the class.
    r.Optional("bigStarSprites", bigStarSprites, bigStarSprites);
    r.Optional("smallStarSprites", smallStarSprites, smallStarSprites);
    // Prepare indexes both lists with 0 and 1, so a shorter list would be read past its end.
    if (bigStarSprites.size() != 2 || smallStarSprites.size() != 2)
        b.Fail("bigStarSprites", "needs two sprite ids: unlit, lit");
}

void WinPopup::Awake() {
    OnClick(noThanksButton, [this] { OnNoThanksClick(); });
    OnClick(claimX2Button, [this] { OnClaimX2Click(); });
    OnClick(nextButton, [this] { OnNextClick(); });
    OnClick(replayButton, [this] { OnReplayClick(); });
    OnClick(backToHomeButton, [this] { OnHomeClick(); });
    OnClick(normalClaimButton, [this] { OnHomeClick(); });
    OnClick(tutorialButton, [this] {
        UILinks::PlayClickSound();
        Show(Obj(tutorialButton), false);
    });
}

void WinPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // Prepare pays gold, uses up a rewarded versus win and counts the match, so a repeated Init
    // must not run it again.
    if (!prepared_) {
        prepared_ = true;
        Prepare();
    }
}

void WinPopup::Prepare() {
    isWatchAds = false;
    Show(fireworks.Get(), true);
    if (GameUIController* hud = GameUIController::Ins())
        hud->CheckQuest();
    const GamePlayMode mode = GameManager::gameMode;
    GameDataManager* data = GameDataManager::Ins();
    StoryModeData* story = StoryModeData::Ins();
    if (mode == GamePlayMode::Story && story)
        story->CheckQuest();

    // The first battle pays its 250 gold right here and leaves the pending fields at 0. There is
    // nothing to double, so it shows just the plain claim button, which leads home.
    if (mode == GamePlayMode::FirstBattle) {
        if (data) {
            data->SetIsFirstTimesPlayed(false);
            data->AddGold(kFirstBattleGold);
            paidGold = kFirstBattleGold;
        }
        if (goldRewardAmount)
            goldRewardAmount->text = std::to_string(kFirstBattleGold);
        Show(Obj(goldReward), true);
        Show(Obj(gemReward), false);
        Show(Obj(normalClaimButton), true);
        for (eng::GameObject* o :
             {Obj(normalButtonsHolder), Obj(claimX2Button), Obj(noThanksButton)})
            Show(o, false);
    } else {
        bool nothingToClaim = false;
        OpenGameHeader();
        if (mode == GamePlayMode::Versus) {
            const VersusDifficult d = GameManager::versusDifficulty;
            // With no player data or no rewarded wins left for this difficulty, the pending
            // amounts stay 0 and the popup goes straight to the leaving buttons.
            if (!data || data->GetVersusModeTimesRemain(d) < 1) {
                nothingToClaim = true;
            } else {
                goldRewardPending = GameDataManager::GetVersusGoldReward(d);
                rubyRewardPending = GameDataManager::GetVersusRubyReward(d);
                // The rewarded win is used up when the reward becomes pending, not when it is
                // claimed. This must follow the check above, or the last rewarded win would be
                // refused.
                data->ReduceVersusModeTimesRemain(d);
            }
        } else if (mode == GamePlayMode::Story) {
            // Levels count from 1 and the reward index from 0, so level 1 asks for index 0.
            const int levelIndex = StoryModeData::CurrentStoryLevel().level - 1;
            goldRewardPending = GameDataManager::GetStoryModeGoldReward(levelIndex);
            rubyRewardPending = GameDataManager::GetStoryModeGemReward(levelIndex);
        }
        if (nothingToClaim) {
            for (const auto* text : {&goldRewardAmount, &gemRewardAmount}) {
                if (eng::ui::Text* t = text->Get())
                    t->text = "0";
            }
            Show(Obj(normalClaimButton), false);
            ShowNormalButtons();
        } else {
            // Also reached by modes other than versus and story, which show a pending reward of 0.
            ShowReward();
            Show(Obj(normalClaimButton), false);
            Show(Obj(normalButtonsHolder), false);
            Show(Obj(claimX2Button), true);
            Show(Obj(noThanksButton), true);
        }
    }
    Show(Obj(nextButton), mode == GamePlayMode::Story);

    // The two leaves get mirrored angles, 40 and -40, so they swing in opposite directions.
    for (auto [leaf, angle] :
         {std::pair{leftLeaf.Get(), kLeafAngle}, std::pair{rightLeaf.Get(), -kLeafAngle}}) {
        if (leaf) {
            eng::TransformTweens::RotateZ(leaf->transform(), angle, kLeafSwingSeconds)
                .SetLoops(-1, eng::LoopType::Yoyo)
                .SetUpdate(true);
        }
    }

    const GameUIController* hud = GameUIController::Ins();
    // Without a match HUD to ask, the win shows one star.
    stars = hud ? hud->CheckStar() : 1;
    for (auto [row, sprites] :
         {std::pair{&bigStars, &bigStarSprites}, std::pair{&smallStars, &smallStarSprites}}) {
        for (std::size_t k = 0; k < row->size(); ++k) {
            // With stars at 2, images 0 and 1 take sprite 1 (lit) and image 2 takes sprite 0
            // (unlit).
            if (eng::ui::Image* star = (*row)[k].Get())
                star->sprite = (*sprites)[static_cast<int>(k) < stars ? 1 : 0];
        }
    }

    // Counts this match before the test below, so a counter at 3 becomes 4 and can bring up the
    // rating prompt. Without player data wins is 0, which never prompts.
    const int wins = data ? ++data->MatchPlayed : 0;
    const eng::PrefStore* prefs = GetWorld().GetServices().prefs.get();
    const bool rated = prefs && prefs->GetInt("IsRate", 0) != 0;
    if (IsRatePromptWin(wins) && !rated)
        OpenMessage(MessagePopupType::Rate);
}

void WinPopup::OpenGameHeader() {
    // The currency header belongs to the home screen; a game scene built without its classes
    // (the simulator, a direct fight) goes without.
    UICanvasManager* manager = UICanvasManager::Ins();
    if (manager && eng::ui::UISystem::Of(GetWorld()).Loader().HasPanelClass(kGameHeaderClass))
        manager->OpenUI(PanelNames::GAME_HEADER);
}

// Gold is shown even at 0, while the gem part is hidden when no ruby is pending.
void WinPopup::ShowReward() {
    if (goldRewardAmount)
        goldRewardAmount->text = std::to_string(goldRewardPending);
    Show(Obj(goldReward), true);
    if (gemRewardAmount)
        gemRewardAmount->text = std::to_string(rubyRewardPending);
    Show(Obj(gemReward), rubyRewardPending > 0);
}

// Takes each pending amount to 0 before paying it: 100 gold pending with factor 2 pays and shows
// 200. A further call would add 0 gold but also overwrite the shown amount with 0, so the handlers
// check their button first.
void WinPopup::Claim(int factor) {
    GameDataManager* data = GameDataManager::Ins();
    if (!data) {
        eng::Log::Error("WinPopup: no saved player data; the reward stays unclaimed");
        return;
    }
    const int gold = factor * goldRewardPending;
    goldRewardPending = 0;
    data->AddGold(gold);
    paidGold += gold;
    if (goldRewardAmount)
        goldRewardAmount->text = std::to_string(gold);
    if (rubyRewardPending > 0) {
        const int ruby = factor * rubyRewardPending;
        rubyRewardPending = 0;
        data->AddRuby(ruby);
        paidRuby += ruby;
        if (gemRewardAmount)
            gemRewardAmount->text = std::to_string(ruby);
    }
}

void WinPopup::ShowNormalButtons() {
    Show(Obj(claimX2Button), false);
    Show(Obj(noThanksButton), false);
    Show(Obj(normalButtonsHolder), true);
    GameDataManager* data = GameDataManager::Ins();
    // The flag is read and then cleared at once, so the hint comes up for one story win only. In
    // other modes the flag is left as it is.
    const bool hint =
        GameManager::gameMode == GamePlayMode::Story && data && data->IsFirstTimesWin();
    if (hint)
        data->SetIsFirstTimesWin(false);
    Show(Obj(tutorialButton), hint);
}

void WinPopup::OnNoThanksClick() {
    UILinks::PlayClickSound();
    // After a claim ShowNormalButtons has hidden this button, so a late click pays nothing.
    if (!Obj(noThanksButton) || !Obj(noThanksButton)->ActiveSelf())
        return;
    Claim(1);
    ShowNormalButtons();
}

void WinPopup::OnClaimX2Click() {
    UILinks::PlayClickSound();
    const eng::Ref<WinPopup> self(this);
    // If the video is not completed, the callback changes nothing: both claim buttons stay and the
    // single reward can still be taken. The Ref covers a popup destroyed while the video plays.
    API::Ads::WatchRewardedVideo(GetWorld(), API::Ads::kPlacementX2RewardWin,
                                 [self](bool completed) {
                                     WinPopup* popup = self.Get();
                                     // A second completion (or one after the single claim) finds
                                     // the claim buttons gone.
                                     if (!completed || !popup || !Obj(popup->claimX2Button) ||
                                         !Obj(popup->claimX2Button)->ActiveSelf()) {
                                         return;
                                     }
                                     popup->isWatchAds = true;
                                     // Doubles what is still pending, so it must run before
                                     // ShowNormalButtons hides the button that the check above
                                     // relies on.
                                     popup->Claim(2);
                                     popup->ShowNormalButtons();
                                 });
}

// Like replay and home, this leaves the pending reward alone and does nothing when no
// GameUIController exists.
void WinPopup::OnNextClick() {
    if (GameUIController* hud = GameUIController::Ins())
        hud->NextLevel();
}

void WinPopup::OnReplayClick() {
    if (GameUIController* hud = GameUIController::Ins())
        hud->Replay();
}

// Serves the home button and also the first battle's claim button, whose gold Prepare has already
// paid, so no Claim is needed here.
void WinPopup::OnHomeClick() {
    UILinks::PlayClickSound();
    if (GameUIController* hud = GameUIController::Ins())
        hud->BackToHome();
}
