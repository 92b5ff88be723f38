/*
 * Builds one match in a World of its own and advances it a fixed step at a time. Start seeds the
 * random numbers, binds GameManager to the world's resources, registers the scenes and runs the
 * first step, so a session it returns already has a panel and both fighters. From then on Step
 * serves the driver, the world and the audio device in that order, while Resize stores the aspect
 * that later scene loads read. GameManager's state is static, and the destructor unbinds it once
 * the world has gone.
 */
#include "MatchSession.h"

#include "FightAspect.h"
#include "FixedStep.h"
#include "game/audio/AudioController.h"
#include "game/audio/SoundLibrary.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayCanvas.h"
#include "game/match/ReplayKeeper.h"
#include "game/online/OnlineBoot.h"
#include "game/progress/ProgressBoot.h"
#include "platform/input/InputAxes.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/UISystem.h"

void MatchSession::AddGameAudio(eng::World& world) {
    world.Instantiate(
        [](eng::GameObject& go) {
            auto& audio = go.AddComponent<AudioController>();
            audio.isSingleton = true;
            audio.UseGameSounds(SoundLibrary::Shared());
        },
        "AudioController");
}

std::unique_ptr<MatchSession> MatchSession::Start(eng::Services services, const MatchSetup& setup,
                                                  int widthPx, int heightPx,
                                                  std::unique_ptr<PlayerDriver> driver) {
    auto session = std::make_unique<MatchSession>(Token{});
    eng::Random::InitState(setup.seed);
    GameManager::ResetForTests();
    session->world_ = std::make_unique<eng::World>(std::move(services));
    eng::World& world = *session->world_;
    // `services` was moved into the world, so the resources are read back from there.
    GameManager::Bind(*world.GetServices().resources);
    BootProgress(world);
    BootOnline(world);
    ReplayKeeper::Attach(world);
    if (!SetUpMatchRecords(setup)) {
        eng::Log::Error("App: the match's records could not be loaded");
        return nullptr;
    }
    session->aspect_ =
        heightPx > 0 ? static_cast<float>(widthPx) / static_cast<float>(heightPx) : 16.0f / 9.0f;
    eng::ui::UISystem::Of(world).SetScreenSize(
        {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    // The scene callbacks hold a raw pointer, which stays good when the unique_ptr is moved
    // because the session itself stays where it is. They read aspect_ as a scene is built, so a
    // reload after Resize gets the new shape.
    MatchSession* self = session.get();
    world.RegisterScene(kSceneName, [self](eng::World& w) {
        AddGameAudio(w);
        GamePlayCanvas::Build(w, {self->aspect_});
    });
    world.RegisterScene(kHomeSceneName, [](eng::World&) {});
    // A replay or the next level: the script and the bot count from the new fight's start.
    world.AddSceneLoadedListener([self](eng::Scene&) { self->fightSeconds_ = 0; });
    world.LoadScene(kSceneName);
    // This step goes straight to the world: driver_ is still empty and frames_ stays 0.
    world.Step(FixedStep::kStep);  // the scene comes in; every fighter wakes and starts
    if (!session->Panel() || !GameManager::playerController || !GameManager::enemyController) {
        eng::Log::Error("App: the match could not be built");
        return nullptr;
    }
    if (setup.clockSeconds > 0)
        session->Panel()->time_ = setup.clockSeconds;
    session->driver_ = std::move(driver);
    return session;
}

MatchSession::MatchSession(Token) {}

MatchSession::~MatchSession() {
    // Members are destroyed only after this body, so without the explicit reset Unbind would run
    // while the world still existed. A Start that fails also comes through here.
    world_.reset();
    GameManager::Unbind();
}

GameUIController* MatchSession::Panel() const {
    const GamePlayCanvas* canvas = GamePlayCanvas::Ins();
    return canvas ? canvas->Panel() : nullptr;
}

bool MatchSession::Started() const {
    const GameUIController* panel = Panel();
    return panel && panel->IsGameStarted();
}

bool MatchSession::Ended() const {
    const GameUIController* panel = Panel();
    return panel && !panel->EndPopup().empty();
}

bool MatchSession::AtHome() const {
    return world_->ActiveScene().Name() == kHomeSceneName;
}

void MatchSession::Step() {
    eng::World& world = *world_;
    auto* player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    const CharacterControls* enemy = GameManager::enemyController.Get();
    // Read once, before the step, so that the driver and the fight clock go by the same answer
    // even if the step changes it.
    const bool started = Started();
    if (started && driver_ && player && enemy)
        driver_->Tick(*player, *enemy, eng::Axes(world), fightSeconds_);
    world.Step(FixedStep::kStep);
    if (eng::AudioDevice* audio = world.GetServices().audio.get())
        audio->Update(FixedStep::kStep);
    ++frames_;
    if (started)
        fightSeconds_ += world.GetTime().DeltaTime();
}

void MatchSession::Resize(int widthPx, int heightPx) {
    // A size without area keeps the last shape, and the division below never meets a zero height.
    if (widthPx <= 0 || heightPx <= 0)
        return;
    aspect_ = static_cast<float>(widthPx) / static_cast<float>(heightPx);
    eng::ui::UISystem::Of(*world_).SetScreenSize(
        {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    ApplyFightAspect(*world_, aspect_);
}
