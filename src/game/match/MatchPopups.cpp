// The lose, revival and pause popups of the game scene: a few buttons each onto the match flow.
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/match/LosePopup.h"
#include "game/match/MatchTape.h"
#include "game/match/PausePopup.h"
#include "game/match/RevivalPopup.h"
#include "game/match/SurvivalModeData.h"
#include "game/online/AdOffers.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "game/ui/YesOrNoQuestion.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutLoader.h"

namespace {

// A button the layout did not supply is skipped, so a popup works with the buttons it has.
void OnClick(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
}

void Show(const eng::Ref<eng::ui::Button>& button, bool shown) {
    if (eng::ui::Button* b = button.Get())
        b->gameObject().SetActive(shown);
}

// Does nothing when there is no canvas manager.
void OpenUI(std::string_view name, const API::UI::UIParams& parameters = {}) {
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(name, parameters);
}

// Runs `fn` on the match's controller, if the game scene still has one.
template <class F>
void OnHud(F fn) {
    // The controller is looked up when the action runs, so the click handlers hold no pointer to
    // it.
    if (GameUIController* hud = GameUIController::Ins())
        fn(*hud);
}

template <class T>
void RegisterClass(eng::ui::LayoutLoader& loader) {
    // The check lets Register be called repeatedly on the same loader without registering the
    // class twice.
    if (!loader.HasPanelClass(T::kPanelClass))
        loader.RegisterPanelClass<T>(std::string(T::kPanelClass));
}

}  // namespace

// --- lose ---

void LosePopup::Register(eng::ui::LayoutLoader& loader) {
    RegisterClass<LosePopup>(loader);
}

void LosePopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("backToHomeButton", backToHomeButton);
    binder.Bind("replayButton", replayButton);
}

// Leaving and replaying both go straight to the match controller; this popup does not close itself
// here.
void LosePopup::Awake() {
    OnClick(backToHomeButton, [] {
        UILinks::PlayClickSound();
        OnHud([](GameUIController& hud) { hud.BackToHome(); });
    });
    OnClick(replayButton, [] { OnHud([](GameUIController& hud) { hud.Replay(); }); });
}

void LosePopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    Show(backToHomeButton, true);
    Show(replayButton, GameManager::gameMode != GamePlayMode::FirstBattle);
}

// --- revival ---

void RevivalPopup::Register(eng::ui::LayoutLoader& loader) {
    RegisterClass<RevivalPopup>(loader);
}

void RevivalPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("reviveButton", reviveButton);
    binder.Bind("nothanksButton", nothanksButton);
}

void RevivalPopup::Awake() {
    OnClick(reviveButton, [this] { OnReviveClick(); });
    OnClick(nothanksButton, [this] { OnNoThanksClick(); });
}

// Only starts the video. decided_ stays false while it plays, so an unfinished video leaves the
// popup open for another try or a refusal.
void RevivalPopup::OnReviveClick() {
    UILinks::PlayClickSound();
    if (decided_)
        return;
    // The popup may be gone by the time the video ends, so the callbacks hold a Ref and check it
    // instead of capturing this.
    const eng::Ref<RevivalPopup> self(this);
    API::Ads::WatchRewardedVideo(GetWorld(), API::Ads::kPlacementRevive, [self](bool completed) {
        RevivalPopup* popup = self.Get();
        if (!completed || !popup || popup->decided_)
            return;
        // The video ends inside a frame; the revive lands where a replay can put it back.
        const auto revive = [self] {
            if (RevivalPopup* p = self.Get())
                p->Revived();
        };
        // With a tape, the revive is deferred as a ReviveAccepted event; without one it runs at
        // once. Either way it goes through Revived.
        if (MatchTape* tape = MatchTape::Find(popup->GetWorld()))
            tape->Defer(ReplayEvent::ReviveAccepted, revive);
        else
            revive();
    });
}

void RevivalPopup::Revived() {
    // Tested again because a deferred revive runs later than the check in the video callback, and
    // the player may have declined in between.
    if (decided_)
        return;
    // Set before closing and before the controller is told, so a further click or a second
    // finished video cannot decide again.
    decided_ = true;
    ClosePopup();
    OnHud([](GameUIController& hud) { hud.AcceptRevive(); });
}

void RevivalPopup::OnNoThanksClick() {
    UILinks::PlayClickSound();
    if (decided_)
        return;
    // The refusal is put on the tape before it takes effect. The decided_ check above keeps
    // repeated clicks from adding a second event.
    if (MatchTape* tape = MatchTape::Find(GetWorld()))
        tape->Tap(ReplayEvent::ReviveDeclined);
    decided_ = true;
    ClosePopup();
    OnHud([](GameUIController& hud) { hud.DeclineRevive(); });
}

// --- pause ---

void PausePopup::Register(eng::ui::LayoutLoader& loader) {
    RegisterClass<PausePopup>(loader);
}

void PausePopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("backToHomeButton", backToHomeButton);
    binder.Bind("resumeButton", resumeButton);
    binder.Bind("replayButton", replayButton);
    binder.Bind("settingButton", settingButton);
}

void PausePopup::Awake() {
    OnClick(resumeButton, [this] { OnResumeClick(); });
    OnClick(replayButton, [this] { OnReplayClick(); });
    OnClick(settingButton, [this] { OnSettingClick(); });
    OnClick(backToHomeButton, [this] { OnHomeClick(); });
}

void PausePopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // Set on every opening in both directions, so a button hidden for a survival match comes back
    // in another mode.
    Show(replayButton, GameManager::gameMode != GamePlayMode::Survival);
}

void PausePopup::OnResumeClick() {
    UILinks::PlayClickSound();
    // Resuming is passed to ClosePopup as a callback instead of being called here, which ties it
    // to the closing. Replay and settings below follow the same pattern.
    ClosePopup([] { OnHud([](GameUIController& hud) { hud.ResumeGame(); }); });
}

void PausePopup::OnReplayClick() {
    UILinks::PlayClickSound();
    ClosePopup([] { OnHud([](GameUIController& hud) { hud.Replay(); }); });
}

void PausePopup::OnSettingClick() {
    UILinks::PlayClickSound();
    // The pause panel's name goes along as the parameter, telling the settings popup where it was
    // opened from.
    ClosePopup([] { OpenUI(PanelNames::SETTING_POPUP, {std::string(PanelNames::PAUSE_POPUP)}); });
}

// Training leaves at once, while the other modes ask first through the yes-or-no popup. Nothing
// here closes the pause popup before the question opens.
void PausePopup::OnHomeClick() {
    UILinks::PlayClickSound();
    if (GameManager::gameMode == GamePlayMode::Trainning) {
        OnHud([](GameUIController& hud) { hud.BackToHome(); });
        return;
    }
    // The flag is set before the question opens, so it stays set whatever the player answers.
    // Without survival data the step is skipped and the question still appears.
    if (GameManager::gameMode == GamePlayMode::Survival) {
        if (SurvivalModeData* survival = SurvivalModeData::Ins())
            survival->IsSyncDataComplete = true;
    }
    OpenUI(PanelNames::YES_OR_NO_POPUP, {YesOrNoQuestion::BackToHome});
}
