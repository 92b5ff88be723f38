// LuckySpinPanel: the lucky wheel — a free spin every two hours or one per rewarded video, the
// wheel landing on the drawn slot, and its gold or ruby through the reward popup.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/SpinRewardData.h"
#include "game/ui/BaseUIMenu.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
}
class LuckySpinAnim;
class SpineRewardItem;
class Timer;

// Opened as "LuckySpinPanel" with [previous panel: string] (optional), reopened when it closes.
// The slots come from SpinRewardData::kPath; the labels are the children of "spinRewardItems",
// slot 0 first, and the wheel's LuckySpinAnim turns them. A slot is drawn with the game's seeded
// generator among all but the last entry.
//
// While the wheel turns, the spin and back buttons do nothing. The free spin is refused while
// the saved clock has not run out, whatever the button shows.
//
// Bindings: SpinFreeButton, WatchToSpinButton, Spin10timeButton, BackButton, FreeSpinTimer
// (an element with a Timer), luckySpinAnim (an element with a LuckySpinAnim), spinRewardItems.
class LuckySpinPanel : public API::UI::BaseUIMenu {
public:
    static constexpr const char* kPanelClass = "LuckySpinPanel";

    eng::Ref<eng::ui::Button> SpinFreeButton;
    eng::Ref<eng::ui::Button> WatchToSpinButton;
    eng::Ref<eng::ui::Button> Spin10timeButton;
    eng::Ref<eng::ui::Button> BackButton;
    eng::Ref<Timer> FreeSpinTimer;
    eng::Ref<LuckySpinAnim> luckySpinAnim;
    std::vector<eng::Ref<SpineRewardItem>> spinRewardItems;
    bool isSpinning = false;
    std::string prevPanelName;

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void OnClickSpineFree();
    void OnClickWatchSpinButton();
    void OnClickBackButton();
    // Closes through the panel manager and reopens the previous panel, if one was given.
    void ClosePanel();

    void StartTimerFreeSpin(int second);
    // Draws a slot, turns the wheel to it and pays it once the wheel has stopped.
    void SpinSingle();
    // The slot of the last spin (-1 before any).
    int LastSlot() const { return lastSlot_; }
    const SpinRewardData* Rewards() const { return rewardData_.get(); }

protected:
    void Awake() override;

private:
    void SetFreeSpinReady(bool ready);
    void Pay(int slot);

    std::shared_ptr<const SpinRewardData> rewardData_;
    int lastSlot_ = -1;
};
