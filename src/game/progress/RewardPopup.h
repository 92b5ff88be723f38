// RewardPopup: shows a reward handed out outside a match — gold, ruby, both, or a new hero — and
// pays it on claim, doubled once for a rewarded video where the kind allows.
#pragma once

#include <functional>
#include <string>

#include "game/progress/ItemRewardType.h"
#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace eng::ui {
class Button;
class Image;
class LayoutLoader;
class Text;
}  // namespace eng::ui

// Opened as "RewardPopup" with [kind: ItemRewardType, finish: std::function<void()>], both
// optional (without a kind the previous one stays). The amounts come from the application's
// pending reward, which the popup empties as it opens, so no reward is paid twice by opening
// again.
//
// One grant per opening: once claim, decline or a completed doubling video has begun it, every
// later tap and video completion is ignored until the popup is opened again. The doubled grant
// waits for both the video's completion and the closing animation.
//
// Layout: buttons NoThanksButton, GetX2Button, ClaimButton; icon groups RubyGoldIcon, RubyIcon,
// GoldIcon; image CharacterIcon; texts DescriptionText, GoldText, RubyText. Setting
// "timeWaitShowButton" (seconds before the decline button grows in, default 3).
class RewardPopup : public Popup {
public:
    static constexpr float timeShowButton = 0.5f;
    static constexpr const char* rewardPrefix = "+";
    static constexpr const char* kPanelClass = "RewardPopup";

    float timeWaitShowButton = 3;

    eng::Ref<eng::ui::Button> NoThanksButton;
    eng::Ref<eng::ui::Button> GetX2Button;
    eng::Ref<eng::ui::Button> ClaimButton;
    eng::Ref<eng::GameObject> RubyGoldIcon;
    eng::Ref<eng::GameObject> RubyIcon;
    eng::Ref<eng::GameObject> GoldIcon;
    eng::Ref<eng::ui::Image> CharacterIcon;
    eng::Ref<eng::ui::Text> DescriptionText;
    eng::Ref<eng::ui::Text> GoldText;
    eng::Ref<eng::ui::Text> RubyText;

    ItemRewardType type = ItemRewardType::gold_free;
    int quantities = 0;
    int goldQuantities = 0;
    int rubyQuantities = 0;
    std::string characterName;
    std::function<void()> OnFinish;

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // Claim and decline: close, then Reward() once closed.
    void OnClickClose();
    // The rewarded video "x2_reward"; on completion close, double the amounts and Reward().
    void OnClickRewardX2();
    // Pays the kind (balances and the flying pieces), empties the pending reward, runs OnFinish
    // once and clears it.
    void Reward();

    // True while this opening's reward has not been granted or started.
    bool IsOpenForGrant() const { return !granting_; }
    // Whether the kind offers doubling by video.
    static bool CanDouble(ItemRewardType kind);

protected:
    void Awake() override;

private:
    void ShowKind();
    void DelayNoThanks();

    bool granting_ = false;
    bool videoPending_ = false;
    eng::Tween delay_;
};
