/*
 * Runs the wheel panel: Awake loads the rewards, restores the wait for the free spin and wires the
 * buttons. The free and the video button both lead to SpinSingle, which draws a slot and hands it
 * to the LuckySpinAnim, whose finish callback calls Pay. isSpinning is the lock around that path:
 * SpinSingle sets it, Pay releases it, and the spin and back handlers test it first. Whether a
 * free spin is due is decided by the clock in GameDataManager; the timer and the button only
 * display it.
 */
#include "game/progress/LuckySpinPanel.h"

#include "game/progress/Constants.h"
#include "game/progress/EconomyUI.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/LuckySpinAnim.h"
#include "game/progress/OfferClock.h"
#include "game/progress/SpineRewardItem.h"
#include "game/progress/Timer.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"

namespace {

constexpr std::string_view kPanel = "LuckySpinPanel";

}  // namespace

void LuckySpinPanel::BindLayout(eng::ui::LayoutBinder& binder) {
    BaseUIMenu::BindLayout(binder);
    binder.Bind("SpinFreeButton", SpinFreeButton);
    binder.Bind("WatchToSpinButton", WatchToSpinButton);
    binder.BindOptional("Spin10timeButton", Spin10timeButton);
    binder.Bind("BackButton", BackButton);
    binder.Bind("FreeSpinTimer", FreeSpinTimer);
    binder.Bind("luckySpinAnim", luckySpinAnim);
    binder.BindList("spinRewardItems", spinRewardItems);
}

void LuckySpinPanel::Awake() {
    rewardData_ = GetWorld().GetServices().resources->Load<SpinRewardData>(SpinRewardData::kPath);
    if (!rewardData_)
        eng::Log::Error("LuckySpinPanel: no wheel rewards; spinning pays nothing");

    // Starts as not ready, so without saved data the free button stays disabled.
    SetFreeSpinReady(false);
    if (FreeSpinTimer) {
        FreeSpinTimer->onCountDownComplete.push_back([self = eng::Ref<LuckySpinPanel>(this)] {
            if (LuckySpinPanel* p = self.Get())
                p->SetFreeSpinReady(true);
        });
    }
    if (GameDataManager* data = GameDataManager::Ins()) {
        // The time left is capped to one period before it is shown, so a clock that was set back
        // cannot display a longer wait.
        data->GetTimeSpineLeft([this](int left) {
            StartTimerFreeSpin(
                economy::CappedSecondsLeft(left, Constants::FREE_REWARD_COUNT_DOWN_TIME));
        });
    }

    economy::OnClick(SpinFreeButton, [this] { OnClickSpineFree(); });
    economy::OnClick(WatchToSpinButton, [this] { OnClickWatchSpinButton(); });
    economy::OnClick(Spin10timeButton, [] { economy::PlayClick(); });
    economy::OnClick(BackButton, [this] { OnClickBackButton(); });

    // Label i shows reward i, the same index SpinSingle draws and the wheel stops on. Labels
    // beyond the end of the reward list keep what the layout gave them.
    for (std::size_t i = 0; i < spinRewardItems.size(); ++i) {
        SpineRewardItem* label = spinRewardItems[i].Get();
        if (label && rewardData_ && i < rewardData_->ListReward.size())
            label->SetUp(rewardData_->ListReward[i].icon, rewardData_->ListReward[i].value);
    }
}

void LuckySpinPanel::Init(const API::UI::UIParams& parameters) {
    BaseUIMenu::Init(parameters);
    API::UI::ReadParam(parameters, 0, prevPanelName, kPanel);
}

// The countdown and an enabled button exclude each other. Calling this again with the same value
// changes nothing, so both timer callbacks may report the same end.
void LuckySpinPanel::SetFreeSpinReady(bool ready) {
    economy::Show(FreeSpinTimer, !ready);
    economy::SetInteractable(SpinFreeButton, ready);
}

void LuckySpinPanel::StartTimerFreeSpin(int second) {
    SetFreeSpinReady(false);
    Timer* timer = FreeSpinTimer.Get();
    if (!timer) {
        // With no timer to count down, the button goes straight to the state the seconds call for:
        // 0 enables it, a positive wait leaves it disabled.
        SetFreeSpinReady(second <= 0);
        return;
    }
    timer->CountDown(second, [this](bool finished) {
        if (finished)
            SetFreeSpinReady(true);
    });
}

void LuckySpinPanel::OnClickSpineFree() {
    if (isSpinning)
        return;
    economy::PlayClick();
    GameDataManager* data = GameDataManager::Ins();
    if (!data)
        return;
    bool ready = false;
    // The lambda writes to a local that is read right after the call, so this relies on
    // GetTimeSpineLeft answering before it returns.
    data->GetTimeSpineLeft([&ready](int left) { ready = left <= 0; });
    if (!ready)
        return;
    // The clock restarts before the wheel turns, so the free spin counts as used from the click
    // and not from the payout.
    data->SetTimeSpineFree(data->Now());
    StartTimerFreeSpin(Constants::FREE_REWARD_COUNT_DOWN_TIME);
    SpinSingle();
}

void LuckySpinPanel::OnClickWatchSpinButton() {
    if (isSpinning)
        return;
    economy::PlayClick();
    // Held by Ref, because the panel may be gone by the time the video ends.
    economy::WatchRewardedVideo("SPIN", [self = eng::Ref<LuckySpinPanel>(this)] {
        // A video ending while the wheel still turns from another spin waits for nothing: the
        // wheel would be asked to stop on two slots at once.
        if (LuckySpinPanel* p = self.Get(); p && !p->isSpinning)
            p->SpinSingle();
    });
}

void LuckySpinPanel::SpinSingle() {
    const int n = rewardData_ ? static_cast<int>(rewardData_->ListReward.size()) : 0;
    LuckySpinAnim* anim = luckySpinAnim.Get();
    // The draw leaves out the last entry, so a list of one has nothing to draw from. With 8
    // entries, slots 0 to 6 can come up.
    if (n < 2 || !anim)
        return;
    isSpinning = true;
    const int slot = eng::Random::Range(0, n - 1);
    lastSlot_ = slot;
    const bool turning = anim->PlaySpinAnim(slot, [self = eng::Ref<LuckySpinPanel>(this), slot] {
        if (LuckySpinPanel* p = self.Get())
            p->Pay(slot);
    });
    // A refused spin never runs the callback that leads to Pay, so the lock has to be released
    // here or the buttons would stay dead.
    if (!turning)
        isSpinning = false;
}

// Called only from the callback of a spin that SpinSingle started, so the reward data is loaded
// and the slot lies within the list.
void LuckySpinPanel::Pay(int slot) {
    const RewardItem& item = rewardData_->ListReward[static_cast<std::size_t>(slot)];
    // The gold amount comes before the ruby amount: 5 ruby is passed as (0, 5), 100 gold as (100,
    // 0). Another kind opens no popup and is only logged.
    if (item.type == ItemRewardType::ruby)
        economy::OpenReward(ItemRewardType::ruby, 0, item.value);
    else if (item.type == ItemRewardType::gold)
        economy::OpenReward(ItemRewardType::gold, item.value, 0);
    eng::Log::Debug("Reward: {} + {}", ToString(item.type), item.value);
    isSpinning = false;
}

void LuckySpinPanel::OnClickBackButton() {
    if (isSpinning)
        return;
    economy::PlayClick();
    ClosePanel();
}

void LuckySpinPanel::ClosePanel() {
    UICanvasManager* manager = economy::Panels("close the lucky spin");
    // Without a manager the panel can still close itself, but the previous panel is not reopened.
    if (!manager) {
        Close();
        return;
    }
    manager->CloseUI(*this);
    if (!prevPanelName.empty())
        manager->OpenUI(prevPanelName);
}
