/*
 * Ties a boost button to GameManager's record of what is bought. Awake wires the click, Refresh
 * reads the current state, and a rewarded video watched to the end buys the boost and shows it as
 * bought. A bought boost has its tick shown and its button disabled until a later Refresh finds it
 * unbought.
 */
#include "game/match/Boost.h"

#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/ModePanelParts.h"
#include "game/ui/UILinks.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

void Boost::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.BindOptional("doneTick", doneTick);
    eng::RecordReader& r = binder.Fields();
    r.Optional("boostType", boostType, boostType, BoostTypeNames());
    r.Optional("gameMode", gameMode, gameMode, GamePlayModeNames());
}

void Boost::Awake() {
    if (auto* button = gameObject().GetComponent<eng::ui::Button>())
        boostButton = button;
    ModePanelParts::OnClick(boostButton, [this] { OnClick(); });
}

void Boost::Refresh() {
    if (gameMode != GamePlayMode::Versus && gameMode != GamePlayMode::Survival)
        return;
    ShowBought(GameManager::IsBoostBought(gameMode, boostType));
}

void Boost::ShowBought(bool bought) {
    ModePanelParts::Show(doneTick.Get(), bought);
    ModePanelParts::SetInteractable(boostButton, !bought);
}

void Boost::OnClick() {
    UILinks::PlayClickSound();
    // The video's answer comes through a callback that may outlive this button, so it holds a Ref
    // and does nothing once that reads null.
    eng::Ref<Boost> self = this;
    ModeLinks::WatchRewardedVideo(GetWorld(), "", [self](bool completed) {
        Boost* boost = self.Get();
        if (!completed || !boost)
            return;
        GameManager::BuyBoost(boost->gameMode, boost->boostType);
        boost->ShowBought(true);
    });
}
