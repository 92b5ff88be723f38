// UILinks: where the panel framework and the generic popups find the operations of other
// subsystems (audio, saved data, match flow, loading, versus, hero selection, home, backend,
// survival, store rating) — one hook each, any of which may be absent.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/combat/Hero.h"

// One process-wide set, filled by the game's boot (tests fill it with recording fakes and
// Reset() it after). A hook should look its target up when it runs — `[] { if (auto* a =
// AudioController::Ins()) a->PlaySound(SoundName::ButtonClick); }` — and never capture an
// object, which may have gone with its scene.
//
// An absent hook is a warning in the log ("UI: <operation> is not linked; skipped") and the step
// is skipped; the rest of the button's work goes on. The click sound alone is silent when absent.
// Main loop only.
struct UILinks {
    // AudioController.PlaySound(ButtonClick).
    std::function<void()> playClickSound;
    // GameDataManager: Gold += delta and Ruby += delta (negative to spend).
    std::function<void(int delta)> addGold;
    std::function<void(int delta)> addRuby;
    // HeroesData.CurrentHero (the roster's current hero); absent or nullopt: the match setup's
    // playerPlayingHero.
    std::function<std::optional<Hero>()> currentHero;
    // GameUIController.BackToHome.
    std::function<void()> backToHome;
    // TutorialController.ResetIndex.
    std::function<void()> resetTutorialIndex;
    // LoadingController.LoadScene(sceneName).
    std::function<void(std::string_view sceneName)> loadScene;
    // VersusModePanel.InitVersus and VersusModePanel.UnlockHero.
    std::function<void()> initVersus;
    std::function<void()> unlockVersusHero;
    // SelectHeroController.BuyHero.
    std::function<void()> buySelectedHero;
    // HomePanelController.UnlockHero.
    std::function<void()> unlockHomeHero;
    // BackendManager.SocialLogout(onComplete): `onComplete(true)` once unlinked.
    std::function<void(std::function<void(bool)> onComplete)> socialLogout;
    // SurvivalPanel.StartCheckSocialStatus.
    std::function<void()> startCheckSocialStatus;
    // StaticClass.RateApp (opens the store page and remembers that the player rated).
    std::function<void()> rateApp;
    // The rewarded-video flow: the network check (its message when offline), whether a video is
    // ready (the VideoUnavailable message when not), then the video under `placement`;
    // `onResult(true)` only when the video reports completion. Absent: no video, nothing paid.
    std::function<void(std::string_view placement, std::function<void(bool completed)> onResult)>
        watchRewardedVideo;
    // Ends the program (the quit question's yes).
    std::function<void()> quitGame;

    static UILinks& Get();
    // Every hook absent again.
    static void Reset();

    // The click sound, if linked.
    static void PlayClickSound();
    // Runs `hook` with `args`, or warns that `operation` is not linked.
    template <class... Hook, class... Args>
    static void Run(const std::function<void(Hook...)>& hook, std::string_view operation,
                    Args&&... args) {
        if (hook)
            hook(std::forward<Args>(args)...);
        else
            Unlinked(operation);
    }
    static void Unlinked(std::string_view operation);
};
