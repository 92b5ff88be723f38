/*
 * Shows one pending reward and grants it after the popup has closed. Init takes the amounts from
 * the application and ShowKind turns them into icons, texts and buttons. From there either
 * OnClickClose or a completed video in OnClickRewardX2 leads through ClosePopup to Reward. The
 * flag granting_ is set before closing starts, which keeps the two paths from both paying, and
 * videoPending_ holds off a second video. Init resets both flags, because the same popup object
 * can be opened again.
 */
#include "game/progress/RewardPopup.h"

#include "game/app/AppManager.h"
#include "game/combat/CharacterInformation.h"
#include "game/combat/StaticStrings.h"
#include "game/progress/Constants.h"
#include "game/progress/EconomyUI.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/RewardEffect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/text/AsciiCase.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using economy::Show;

namespace {

constexpr std::string_view kPanel = "RewardPopup";

// A missing save is logged but does not stop Reward, which still clears the amounts and runs the
// finish callback.
GameDataManager* Wallet() {
    GameDataManager* data = GameDataManager::Ins();
    if (!data)
        eng::Log::Error("RewardPopup: no saved data to pay into");
    return data;
}

}  // namespace

void RewardPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("NoThanksButton", NoThanksButton);
    binder.Bind("GetX2Button", GetX2Button);
    binder.Bind("ClaimButton", ClaimButton);
    binder.Bind("RubyGoldIcon", RubyGoldIcon);
    binder.Bind("RubyIcon", RubyIcon);
    binder.Bind("GoldIcon", GoldIcon);
    binder.Bind("CharacterIcon", CharacterIcon);
    binder.Bind("DescriptionText", DescriptionText);
    binder.Bind("GoldText", GoldText);
    binder.Bind("RubyText", RubyText);
    binder.Fields().Optional("timeWaitShowButton", timeWaitShowButton, 3.0f);
}

void RewardPopup::Awake() {
    // Declining turns down only the doubling: this button shares its handler with claim, so the
    // plain amount is still granted.
    economy::OnClick(NoThanksButton, [this] { OnClickClose(); });
    economy::OnClick(ClaimButton, [this] { OnClickClose(); });
    economy::OnClick(GetX2Button, [this] { OnClickRewardX2(); });
}

// ShowKind uses this to choose the buttons and OnClickRewardX2 asks it again, so a kind added here
// gets both the button and the right to double.
bool RewardPopup::CanDouble(ItemRewardType kind) {
    return kind == ItemRewardType::ruby_gold || kind == ItemRewardType::ruby ||
           kind == ItemRewardType::gold;
}

void RewardPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    API::UI::ReadParam(parameters, 0, type, kPanel);
    std::function<void()> finish;
    // OnFinish is replaced only when the parameter is there, so a callback assigned beforehand
    // survives an opening without one.
    if (API::UI::ReadParam(parameters, 1, finish, kPanel))
        OnFinish = std::move(finish);
    granting_ = false;
    videoPending_ = false;
    economy::PlaySound(SoundName::ClaimReward);

    AppManager::Reward pending;
    if (AppManager* app = AppManager::Ins())
        pending = app->TakeReward();
    else
        eng::Log::Warning("RewardPopup: no application object; the reward is empty");
    // Cleared first, since each kind fills only its own fields. With 100 gold and 5 ruby pending,
    // ruby_gold sets goldQuantities to 100 and rubyQuantities to 5 and leaves quantities at 0,
    // while gold sets only quantities to 100.
    quantities = goldQuantities = rubyQuantities = 0;
    switch (type) {
        case ItemRewardType::ruby_gold:
        case ItemRewardType::ruby_gold_free:
            goldQuantities = pending.gold;
            rubyQuantities = pending.ruby;
            break;
        case ItemRewardType::ruby:
        case ItemRewardType::ruby_free:
            quantities = pending.ruby;
            break;
        case ItemRewardType::gold:
        case ItemRewardType::gold_free:
            quantities = pending.gold;
            break;
        case ItemRewardType::character:
            characterName = pending.heroName;
            break;
    }
    ShowKind();
}

// Everything is hidden before the kind's parts are switched on, as the previous opening may have
// shown others. The old delay is killed for the same reason: firing late, it would bring up the
// decline button beside a claim button.
void RewardPopup::ShowKind() {
    for (const auto* group : {&RubyGoldIcon, &RubyIcon, &GoldIcon})
        Show(*group, false);
    Show(CharacterIcon, false);
    Show(DescriptionText, false);
    for (const auto* button : {&NoThanksButton, &GetX2Button, &ClaimButton})
        Show(*button, false);
    delay_.Kill();

    const auto plus = [](int n) { return std::string(rewardPrefix) + std::to_string(n); };
    switch (type) {
        case ItemRewardType::ruby_gold:
        case ItemRewardType::ruby_gold_free:
            economy::SetText(GoldText, plus(goldQuantities));
            economy::SetText(RubyText, plus(rubyQuantities));
            Show(RubyGoldIcon, true);
            break;
        case ItemRewardType::ruby:
        case ItemRewardType::ruby_free:
            economy::SetText(DescriptionText, plus(quantities));
            Show(DescriptionText, true);
            Show(RubyIcon, true);
            break;
        case ItemRewardType::gold:
        case ItemRewardType::gold_free:
            economy::SetText(DescriptionText, std::to_string(quantities));
            Show(DescriptionText, true);
            Show(GoldIcon, true);
            break;
        case ItemRewardType::character: {
            economy::SetText(DescriptionText, eng::ToUpperAscii(characterName));
            Show(DescriptionText, true);
            if (eng::ui::Image* icon = CharacterIcon.Get()) {
                // The record is looked up by the name as it was given; only the text on screen is
                // in capitals. Without a record the image is shown with an empty sprite id.
                const auto record = GetWorld().GetServices().resources->Load<CharacterInformation>(
                    std::string(StaticStrings::playerCharacterPath) + characterName);
                icon->sprite = record ? record->unlockAva : std::string();
                icon->gameObject().SetActive(true);
            }
            break;
        }
        default:
            eng::Log::Warning("RewardPopup: unknown reward kind {}", static_cast<int>(type));
            return;
    }
    // The two button sets exclude each other: a kind that can double gets the video button now and
    // the decline button later, any other kind gets claim alone.
    if (CanDouble(type)) {
        Show(GetX2Button, true);
        DelayNoThanks();
    } else {
        Show(ClaimButton, true);
    }
}

// Holds the decline button back, then lets it grow in. With the default wait of 3 seconds and
// timeShowButton at 0.5 it reaches full size after about 3.5 seconds. The call is kept in delay_
// so that ShowKind can cancel it.
void RewardPopup::DelayNoThanks() {
    eng::ui::Button* button = NoThanksButton.Get();
    if (!button)
        return;
    eng::Ref<eng::GameObject> object(&button->gameObject());
    delay_ =
        eng::Tweens(GetWorld())
            .DelayedCall(
                timeWaitShowButton,
                [object] {
                    eng::GameObject* o = object.Get();
                    if (!o)
                        return;
                    // The scale is set to zero before the button is activated, otherwise it could
                    // appear at full size before growing.
                    o->transform().localScale = eng::Vector3::Zero();
                    o->SetActive(true);
                    eng::TransformTweens::Scale(o->transform(), 1, timeShowButton).SetUpdate(true);
                })
            .SetTarget(eng::Ref<eng::GameObject>(&gameObject()))
            .SetUpdate(true);
}

void RewardPopup::OnClickClose() {
    economy::PlayClick();
    if (granting_ || isAnimating)
        return;
    // Set before the closing animation begins, so a second tap during it finds the grant already
    // under way.
    granting_ = true;
    ClosePopup([self = eng::Ref<RewardPopup>(this)] {
        if (RewardPopup* p = self.Get())
            p->Reward();
    });
}

void RewardPopup::OnClickRewardX2() {
    economy::PlayClick();
    // A running video blocks another video but not OnClickClose. If the player declines meanwhile,
    // the completion below sees granting_ and does nothing.
    if (granting_ || videoPending_ || isAnimating || !CanDouble(type))
        return;
    videoPending_ = true;
    eng::Ref<RewardPopup> self(this);
    const bool started = economy::WatchRewardedVideo(
        "x2_reward",
        [self] {
            RewardPopup* p = self.Get();
            if (!p || p->granting_)
                return;
            p->granting_ = true;
            p->ClosePopup([self] {
                RewardPopup* q = self.Get();
                if (!q)
                    return;
                // Multiplied only at the moment of paying, once the popup has closed. With a
                // factor of 2, 50 gold becomes 100, and Reward sets the fields to zero afterwards,
                // so the factor cannot pile up.
                q->quantities *= Constants::MULTIPLE_REWARD_TIMES;
                q->goldQuantities *= Constants::MULTIPLE_REWARD_TIMES;
                q->rubyQuantities *= Constants::MULTIPLE_REWARD_TIMES;
                q->Reward();
            });
        },
        // A video that does not complete leaves the popup as it was: claimable, doubleable.
        [self] {
            if (RewardPopup* p = self.Get())
                p->videoPending_ = false;
        });
    if (!started)
        videoPending_ = false;
}

// The pieces are started with an empty callback and the balances change in the same call, so
// neither the payment nor OnFinish waits for them to land.
void RewardPopup::Reward() {
    GameDataManager* data = Wallet();
    switch (type) {
        case ItemRewardType::ruby_gold:
            PlayRewardEffectOrFinish(ObjectPoolType::Ruby, {});
            PlayRewardEffectOrFinish(ObjectPoolType::Gold, {});
            if (data) {
                data->AddRuby(rubyQuantities);
                data->AddGold(goldQuantities);
            }
            break;
        case ItemRewardType::ruby:
        case ItemRewardType::ruby_free:
            PlayRewardEffectOrFinish(ObjectPoolType::Ruby, {});
            if (data)
                data->AddRuby(quantities);
            break;
        case ItemRewardType::gold:
        case ItemRewardType::gold_free:
            PlayRewardEffectOrFinish(ObjectPoolType::Gold, {});
            if (data)
                data->AddGold(quantities);
            break;
        case ItemRewardType::ruby_gold_free:
            PlayRewardEffectOrFinish(ObjectPoolType::Gold, {});
            PlayRewardEffectOrFinish(ObjectPoolType::Ruby, {});
            break;
        // A hero needs no payment here: the hero selection unlocks it before opening this popup.
        case ItemRewardType::character:
            break;
    }
    quantities = goldQuantities = rubyQuantities = 0;
    if (AppManager* app = AppManager::Ins())
        app->SetReward(0, 0);
    // Moved out and cleared before the call, because the callback may open this popup again and
    // set a new OnFinish, which a later clear would wipe.
    std::function<void()> finish = std::move(OnFinish);
    OnFinish = nullptr;
    if (finish)
        finish();
}
