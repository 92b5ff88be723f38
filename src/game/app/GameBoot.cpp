/*
 * Registers the scene builders with the world and requests the start-up scene, whose builder
 * creates the long-lived managers, connects them and then puts up the loading screen. The parts
 * are joined by small function hooks that look their target up through Ins() when they are called,
 * so a manager that is missing at that moment is skipped or answered with false. The options are
 * copied into the start-up builder, because it runs after BootGame has returned.
 */
#include "game/app/GameBoot.h"

#include "game/app/AppManager.h"
#include "game/app/GamePanels.h"
#include "game/app/HomeManager.h"
#include "game/app/HomePanelController.h"
#include "game/app/LoadingController.h"
#include "game/app/SceneNames.h"
#include "game/app/TutorialController.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioLinks.h"
#include "game/audio/SoundLibrary.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayCanvas.h"
#include "game/match/GamePlayMode.h"
#include "game/match/ReplayKeeper.h"
#include "game/match/SurvivalModeData.h"
#include "game/online/OnlineBoot.h"
#include "game/online/StaticClass.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/ProgressBoot.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/app/AppEvents.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/services/LoggingUrlOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace {

// Above every scene's panels: the loading screen covers them all.
constexpr int kLoadingCanvasOrder = 100;

// A height of zero would divide by zero, so 16:9 is used instead. A 1920 by 1080 screen gives
// about 1.78.
float ScreenAspect(eng::World& world) {
    const eng::Vector2 screen = eng::ui::UISystem::Of(world).ScreenSize();
    return screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
}

// The opener is chosen in order: the one passed in, then the world's own service, then one that
// logs. Bind therefore always receives an opener. Without a settings record a default
// StoreSettings is bound.
void BindStorePage(eng::World& world, std::shared_ptr<eng::UrlOpener> opener) {
    StoreSettings settings;
    if (eng::Resources* resources = world.GetServices().resources.get()) {
        if (auto record = resources->Load<StoreSettings>("Settings/Store"))
            settings = *record;
    }
    if (!opener)
        opener = world.GetServices().urls;
    if (!opener)
        opener = std::make_shared<eng::LoggingUrlOpener>();
    StaticClass::Bind(std::move(opener), std::move(settings));
}

void LinkShell(eng::World& world) {
    LinkAudioToUI(world);
    UILinks& links = UILinks::Get();
    links.loadScene = [](std::string_view scene) {
        if (LoadingController* loading = LoadingController::Ins())
            loading->LoadScene(scene);
        else
            eng::Log::Error("Boot: no loading screen to change to '{}'", scene);
    };
    // Holds the world by reference, so this link must not be called once that world is gone.
    links.quitGame = [&world] { eng::AppEvents::Of(world).RequestQuit(); };
    links.resetTutorialIndex = [] {
        if (TutorialController* tutorial = TutorialController::Ins())
            tutorial->ResetIndex();
    };
    links.unlockHomeHero = [] {
        if (HomePanelController* home = HomePanelController::Ins())
            home->UnlockHero();
    };
    // The home scene reads and clears the survival flag through these two hooks and needs no
    // include of the survival data. With no SurvivalModeData the answer is false.
    HomeManager::isSurvivalSyncComplete = [] {
        const SurvivalModeData* survival = SurvivalModeData::Ins();
        return survival && survival->IsSyncDataComplete;
    };
    HomeManager::clearSurvivalSync = [] {
        if (SurvivalModeData* survival = SurvivalModeData::Ins())
            survival->IsSyncDataComplete = false;
    };
}

// Creates a named object carrying one T. The flag and setUp are applied inside the Instantiate
// callback, right after the component is added. The result is dereferenced on return, so the
// callback must have run by the time Instantiate comes back.
template <class T>
T& Keep(eng::World& world, const char* name, const std::function<void(T&)>& setUp = {}) {
    T* made = nullptr;
    world.Instantiate(
        [&](eng::GameObject& go) {
            made = &go.AddComponent<T>();
            made->needDontDestroy = true;
            if (setUp)
                setUp(*made);
        },
        name);
    return *made;
}

void BuildLoadingScreen(eng::World& world, const GameBootOptions& options) {
    eng::GameObject& canvasObject = world.CreateGameObject("LoadingCanvas");
    canvasObject.AddComponent<eng::ui::Canvas>().sortOrder = kLoadingCanvasOrder;
    auto built = eng::ui::UISystem::Of(world).Loader().Open(LoadingController::kLayout,
                                                            &canvasObject.transform());
    // The cast also turns down a layout whose panel is of another class, so both kinds of failure
    // end in the fallback below.
    auto* loading = built ? dynamic_cast<LoadingController*>(built->panel.Get()) : nullptr;
    if (!loading) {
        // Without its screen the game still starts: straight to the scene it would have chosen.
        eng::Log::Error("Boot: the loading screen could not be built; starting without it");
        world.LoadScene(options.startScene.empty() ? SceneNames::HOME_SCENE
                                                   : std::string_view(options.startScene));
        return;
    }
    // The overlay hangs under this canvas and has to outlive the start-up scene, since it covers
    // later scene changes too.
    world.DontDestroyOnLoad(canvasObject);
    loading->startScene = options.startScene;
    // Ready means no more than that the GameDataManager instance exists.
    loading->isSavedDataReady = [] { return GameDataManager::Ins() != nullptr; };
    loading->isFirstTimesPlayed = [] {
        const GameDataManager* data = GameDataManager::Ins();
        return data && data->IsFirstTimesPlayed();
    };
    loading->setUpTutorial = [] { GameManager::PlayTutorial(); };
    // A posted survival score: the home scene reads the leaderboard behind the overlay.
    loading->keepOverlayAfterLoad = [] {
        return GameManager::gameMode == GamePlayMode::Survival &&
               HomeManager::isSurvivalSyncComplete && HomeManager::isSurvivalSyncComplete();
    };
    const auto menuMusic = [] {
        if (AudioController* audio = AudioController::Ins())
            audio->PlaySound(SoundName::MenuMusic, true);
    };
    // The profile trouble is in the log already; the player hears of it once, on the first home
    // screen (after the splash, or after the tutorial), where a popup interrupts nothing.
    const auto tellProfileProblem = [problem =
                                         std::make_shared<std::string>(options.profileProblem)] {
        // The text sits behind a shared_ptr because this lambda is copied into both callbacks
        // below: clearing it through one copy silences the other.
        if (problem->empty())
            return;
        if (UICanvasManager* manager = UICanvasManager::Ins()) {
            manager->OpenUI(PanelNames::MESSAGE_POPUP, {MessagePopupType::ErrorOccur});
            // Cleared only when a canvas manager was there to open the popup; otherwise the next
            // callback tries again.
            problem->clear();
        }
    };
    loading->onSplashDone = [menuMusic, tellProfileProblem] {
        menuMusic();
        tellProfileProblem();
    };
    loading->onHomeLoaded = [&world, menuMusic, tellProfileProblem] {
        menuMusic();
        // A time scale changed during a fight would otherwise carry over into the home scene.
        world.GetTime().SetTimeScale(1);
        tellProfileProblem();
    };
    if (options.preloadSounds) {
        // The same choice as in BuildStartupScene, so the clips made here are those of the
        // game-wide player. The lambda's copy of the pointer keeps the library alive until the
        // preload runs.
        const std::shared_ptr<SoundLibrary> sounds =
            options.sounds ? options.sounds : SoundLibrary::Shared();
        loading->preload = [sounds] { sounds->Preload(); };
    }
}

void BuildStartupScene(eng::World& world, const GameBootOptions& options) {
    Keep<AppManager>(world, "AppManager");
    // The saved data, the roster and the mode data (logged when the world has no store: the
    // loading screen then waits, as there is nothing to start from).
    BootProgress(world);
    // The ad manager, the reminder schedule (rebuilt now) and the review controller.
    BootOnline(world);
    AudioController::LoadSwitches(world.GetServices().prefs.get());
    const std::shared_ptr<SoundLibrary> sounds =
        options.sounds ? options.sounds : SoundLibrary::Shared();
    Keep<AudioController>(world, "AudioController", [&](AudioController& audio) {
        audio.isSingleton = true;
        audio.UseGameSounds(sounds);
    });
    Keep<TutorialController>(world, "TutorialController");
    BindStorePage(world, options.urlOpener);
    LinkShell(world);
    // Must come before BuildLoadingScreen: the loader can make a LoadingController only once that
    // class is registered.
    RegisterGamePanels(eng::ui::UISystem::Of(world).Loader());
    BuildLoadingScreen(world, options);
}

// HomeManager::Start opens its panels through UICanvasManager::Ins(), so the scene needs both
// objects.
void BuildHomeScene(eng::World& world) {
    eng::GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<UICanvasManager>();
    world.CreateGameObject("HomeManager").AddComponent<HomeManager>();
}

}  // namespace

void BootGame(eng::World& world, GameBootOptions options) {
    // An earlier binding is kept, so a match set up before the boot is not lost.
    if (!GameManager::IsBound() && world.GetServices().resources)
        GameManager::Bind(*world.GetServices().resources);
    world.RegisterScene(std::string(SceneNames::STARTUP_SCENE),
                        [options](eng::World& w) { BuildStartupScene(w, options); });
    world.RegisterScene(std::string(SceneNames::HOME_SCENE), BuildHomeScene);
    // Both fight scenes share this builder. The aspect is measured when the scene is built, not
    // when it is registered.
    const auto fight = [](eng::World& w) { GamePlayCanvas::Build(w, {ScreenAspect(w)}); };
    world.RegisterScene(std::string(SceneNames::GAME_SCENE), fight);
    world.RegisterScene(std::string(SceneNames::SURVIVAL_SCENE), fight);
    ReplayKeeper::Attach(world);
    world.LoadScene(SceneNames::STARTUP_SCENE);
}
