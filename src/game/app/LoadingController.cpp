/*
 * Drives the start-up and later scene changes as routines that show a cover, load a scene and take
 * the cover away. Start runs StartUp, which waits for the saved data, does the preload and then
 * picks one of three ways: the handed-over scene, the first play or the home scene. LoadScene runs
 * Change, which uses the overlay instead of the splash. The background loads share
 * LoadInBackground, and the boot's callbacks are tested for being set before they are called.
 */
#include "game/app/LoadingController.h"

#include "game/app/Loading.h"
#include "game/app/SceneNames.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

namespace {

void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (eng::GameObject* o = object.Get())
        o->SetActive(shown);
}

// An object that is active itself but sits under an inactive parent counts as not shown, and so
// does an empty reference.
bool Shown(const eng::Ref<eng::GameObject>& object) {
    const eng::GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

// The two checks make a repeated call harmless: what is already registered under these names is
// left as it is.
void LoadingController::Register(eng::ui::LayoutLoader& loader) {
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<LoadingController>(std::string(kPanelClass));
    if (!loader.HasComponent("Loading")) {
        loader.RegisterComponent("Loading", [](eng::GameObject& o, eng::ui::LayoutBinder& b) {
            Loading& l = o.AddComponent<Loading>();
            b.Fields().Optional("interval", l.interval, l.interval);
            b.Fields().Optional("realTime", l.realTime, l.realTime);
        });
    }
}

void LoadingController::BindLayout(eng::ui::LayoutBinder& b) {
    UISingleton<LoadingController>::BindLayout(b);
    b.Bind("progress", progress);
    b.Bind("firstLoading", firstLoading);
    b.Bind("mainLoading", mainLoading);
    b.Bind("loadingText", loadingText);
    b.Fields().Optional("timeLoad", timeLoad, timeLoad);
    b.Fields().Optional("timeFirstLoad", timeFirstLoad, timeFirstLoad);
}

bool LoadingController::IsSplashShown() const {
    return Shown(firstLoading);
}

bool LoadingController::IsOverlayShown() const {
    return Shown(mainLoading);
}

void LoadingController::Start() {
    StartRoutine(StartUp());
}

eng::Routine LoadingController::StartUp() {
    SetShown(mainLoading, false);
    // Nothing below may run earlier, because the first-play question is asked after this wait.
    // With no predicate set the wait ends at once.
    co_await eng::Until([this] { return !isSavedDataReady || isSavedDataReady(); });
    if (preload) {
        ShowSplash();
        co_await eng::NextFrame();  // the splash is on screen while the work is done
        preload();
    }
    if (!startScene.empty()) {
        // A handed-over scene counts as the normal path, and isFirstTimesPlayed is not asked at
        // all.
        path_ = Path::Normal;
        ShowSplash();
        co_await LoadInBackground(startScene);
        SetShown(firstLoading, false);
        co_return;
    }
    const bool firstTime = isFirstTimesPlayed && isFirstTimesPlayed();
    path_ = firstTime ? Path::FirstTime : Path::Normal;
    if (firstTime)
        co_await FirstTimesPlay();
    else
        co_await FirstLoad();
}

void LoadingController::ShowSplash() {
    SetShown(firstLoading, true);
    if (eng::ui::Text* t = loadingText.Get())
        t->text = Loading::word;
    if (eng::ui::Image* bar = progress.Get())
        bar->fillAmount = 0;
}

eng::Routine LoadingController::FirstLoad() {
    ShowSplash();
    // The tween outlives this routine, so its callbacks hold references and look them up on each
    // use; a bar or controller that is gone is skipped.
    const eng::Ref<eng::ui::Image> bar = progress;
    const eng::Ref<LoadingController> self(this);
    eng::Tweens(GetWorld())
        .Float(0, 1, timeFirstLoad,
               [bar](float v) {
                   if (eng::ui::Image* b = bar.Get())
                       b->fillAmount = v;
               })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            LoadingController* c = self.Get();
            if (!c)
                return;
            SetShown(c->firstLoading, false);
            if (c->onSplashDone)
                c->onSplashDone();
        });
    // The load is requested right after the tween is set up, so the routine ends here and the
    // tween's completion hides the splash later.
    GetWorld().LoadScene(SceneNames::HOME_SCENE);
    co_return;
}

eng::Routine LoadingController::FirstTimesPlay() {
    ShowSplash();
    const eng::Ref<eng::ui::Image> bar = progress;
    // Cleared before the sequence is built, as the wait below ends as soon as it reads true.
    splashCallbackReached_ = false;
    eng::Tweens(GetWorld())
        .CreateSequence()
        .Append(eng::Tweens(GetWorld())
                    .Float(0, 1, timeFirstLoad,
                           [bar](float v) {
                               if (eng::ui::Image* b = bar.Get())
                                   b->fillAmount = v;
                           }))
        .InsertCallback(timeFirstLoad - 0.5f, [this] { splashCallbackReached_ = true; })
        .SetTarget(&gameObject());
    // With timeFirstLoad at 3.0 the flag is set 2.5 s into the sequence. The callback only sets
    // it; the tutorial set-up and then the load run here in the routine.
    co_await eng::Until([this] { return splashCallbackReached_; });
    if (setUpTutorial)
        setUpTutorial();
    co_await LoadInBackground(std::string(SceneNames::GAME_SCENE));
    // The load may finish during the bar's last half second, so the bar is filled by hand just
    // before the splash goes.
    if (eng::ui::Image* b = progress.Get())
        b->fillAmount = 1;
    SetShown(firstLoading, false);
}

eng::Routine LoadingController::LoadInBackground(std::string sceneName) {
    const auto op = GetWorld().LoadSceneAsync(sceneName);
    // Polled here rather than in a predicate the scheduler keeps: the predicate would own the
    // operation beyond this frame's end when the routine is torn down.
    while (!op->IsDone())
        co_await eng::NextFrame();
    // A failed load is only logged and the routine ends normally, so the caller still goes on to
    // its steps after the load.
    if (op->Failed())
        eng::Log::Error("LoadingController: scene '{}' could not be loaded", sceneName);
}

void LoadingController::LoadScene(std::string_view sceneName) {
    // The name is copied into a string because the routine runs on after this call returns, when
    // the caller's text may be gone.
    StartRoutine(Change(std::string(sceneName)));
}

eng::Routine LoadingController::Change(std::string sceneName) {
    // A count rather than a flag, since changes can overlap: two running at once read as 2.
    ++changesRunning_;
    SetShown(mainLoading, true);
    // The wait comes before the load, so the overlay is up for timeLoad plus the loading time.
    // Real seconds let it pass at time scale 0 too.
    co_await eng::RealSeconds(timeLoad);
    co_await LoadInBackground(sceneName);
    // The overlay stays only if the callback is set, returns true and the target is the home
    // scene. The callback is asked before the name is compared, so it also runs for other scenes.
    if (!keepOverlayAfterLoad || !keepOverlayAfterLoad() || sceneName != SceneNames::HOME_SCENE)
        SetShown(mainLoading, false);
    if (sceneName == SceneNames::HOME_SCENE && onHomeLoaded)
        onHomeLoaded();
    --changesRunning_;
}
