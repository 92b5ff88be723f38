// LoadingController: the loading screen of the start-up scene — the splash with its progress bar
// that covers the first start, and the overlay that covers every scene change.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Image;
class LayoutLoader;
class Text;
}  // namespace eng::ui

// Built from "UI/LoadingController" in the start-up scene on a canvas above every scene's panels;
// its layout sets needDontDestroy, so it survives the scene changes it starts (a later copy would
// replace it and end a change half way: no other scene holds one).
//
// When it starts it hides the overlay, waits until the saved data is there (isSavedDataReady,
// polled once a frame), and then takes the first-time path while the first-play flag is set (the
// splash fills for timeFirstLoad − 0.5 s, then the tutorial match loads in "GameScene"),
// otherwise the normal path ("HomeScene" loads at once behind the splash, which fills over
// timeFirstLoad seconds and then gives way to the menu music).
//
// A start-up that was handed a scene of its own (startScene, e.g. a fight named on the command
// line) loads that one behind the splash instead of choosing. Main loop only.
class LoadingController : public UISingleton<LoadingController> {
public:
    static constexpr std::string_view kPanelClass = "LoadingController";
    static constexpr std::string_view kLayout = "UI/LoadingController";

    // The layout's elements (required): the splash, its bar (filled image), its text; the overlay.
    eng::Ref<eng::ui::Image> progress;
    eng::Ref<eng::GameObject> firstLoading;
    eng::Ref<eng::GameObject> mainLoading;
    eng::Ref<eng::ui::Text> loadingText;
    // Settings: the overlay's least showing time (real seconds) and the splash's bar time.
    float timeLoad = 2.5f;
    float timeFirstLoad = 3.0f;

    // Set by the boot before the controller starts; absent ones read as "ready" and "not the
    // first play".
    std::function<bool()> isSavedDataReady;
    std::function<bool()> isFirstTimesPlayed;
    // Set up the tutorial match (GameManager.PlayTutorial); absent: nothing to set up.
    std::function<void()> setUpTutorial;
    // The overlay stays up after a change to the home scene (a survival score to show).
    std::function<bool()> keepOverlayAfterLoad;
    // Run when a change to the home scene is done (the menu music, time scale 1).
    std::function<void()> onHomeLoaded;
    // Run when the splash's bar has filled (the menu music on the normal path).
    std::function<void()> onSplashDone;
    // Makes what should not be made during play (the sounds); run once the splash is drawn.
    std::function<void()> preload;
    // Empty: choose between the tutorial and the home scene.
    std::string startScene;

    static void Register(eng::ui::LayoutLoader& loader);

    // Changes to `sceneName` behind the overlay: shows it, waits timeLoad seconds of real time,
    // loads the scene in the background, then hides it (see keepOverlayAfterLoad) and, for the
    // home scene, runs onHomeLoaded. A second call while one runs starts a second change.
    void LoadScene(std::string_view sceneName);
    // The overlay, for the panels that hold it up during a fetch.
    eng::GameObject* MainLoading() const { return mainLoading.Get(); }

    // Which path the start-up took, once it has chosen; the splash's and any scene change's
    // progress.
    enum class Path { Waiting, Normal, FirstTime };
    Path StartPath() const { return path_; }
    bool IsSplashShown() const;
    bool IsOverlayShown() const;
    int ChangesRunning() const { return changesRunning_; }

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Start() override;

private:
    eng::Routine StartUp();
    eng::Routine FirstLoad();
    eng::Routine FirstTimesPlay();
    eng::Routine Change(std::string sceneName);
    void ShowSplash();
    eng::Routine LoadInBackground(std::string sceneName);

    Path path_ = Path::Waiting;
    int changesRunning_ = 0;
    bool splashCallbackReached_ = false;
};
