#include "MatchSession.h"

#include "DirectControls.h"
#include "FightAspect.h"
#include "FixedStep.h"
#include "GamePlayPanel.h"
#include "game/audio/AudioController.h"
#include "game/audio/SoundLibrary.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/match/FightScene.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/progress/ProgressBoot.h"
#include "platform/input/InputAxes.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/UISystem.h"

std::unique_ptr<MatchSession> MatchSession::Start(eng::Services services, const MatchSetup& setup,
                                                  int widthPx, int heightPx,
                                                  std::unique_ptr<PlayerDriver> driver) {
    auto session = std::make_unique<MatchSession>(Token{});
    eng::Random::InitState(setup.seed);
    GameManager::ResetForTests();
    session->world_ = std::make_unique<eng::World>(std::move(services));
    eng::World& world = *session->world_;
    GameManager::Bind(*world.GetServices().resources);
    BootProgress(world);
    if (!SetUpMatchRecords(setup)) {
        eng::Log::Error("App: the match's records could not be loaded");
        return nullptr;
    }
    const float aspect =
        heightPx > 0 ? static_cast<float>(widthPx) / static_cast<float>(heightPx) : 16.0f / 9.0f;
    eng::ui::UISystem::Of(world).SetScreenSize(
        {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    MatchSession* self = session.get();
    const bool useClock = setup.mode != MatchSetup::Mode::Training;
    const int clockSeconds = setup.clockSeconds;
    world.RegisterScene(kSceneName, [self, useClock, clockSeconds, aspect](eng::World& w) {
        // The game-wide sound player (the match music) until a start-up scene makes it.
        w.Instantiate(
            [](eng::GameObject& go) {
                auto& audio = go.AddComponent<AudioController>();
                audio.isSingleton = true;
                audio.UseGameSounds(SoundLibrary::Shared());
            },
            "AudioController");
        BuildFightScene(w, {aspect});
        self->panel_ = OpenGamePlayPanel(w);
        if (self->panel_)
            return;
        auto& hud = w.CreateGameObject("MatchFlow").AddComponent<SimHud>();
        hud.useClock = useClock;
        if (clockSeconds > 0)
            hud.clockSeconds = clockSeconds;
        self->hud_ = &hud;
    });
    world.LoadScene(kSceneName);
    world.Step(FixedStep::kStep);  // the scene comes in; every fighter wakes and starts
    session->player_ = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    session->enemy_ = GameManager::enemyController.Get();
    if ((!session->hud_ && !session->panel_) || !session->player_ || !session->enemy_) {
        eng::Log::Error("App: the fighters could not be built");
        return nullptr;
    }
    session->driver_ = std::move(driver);
    if (session->hud_) {
        if (!session->driver_)
            session->direct_ = std::make_unique<DirectControls>(*session->player_);
        session->hud_->GameStart();  // the stand-in has no intro
    }
    return session;
}

MatchSession::MatchSession(Token) {}

MatchSession::~MatchSession() {
    direct_.reset();
    world_.reset();
    GameManager::Unbind();
}

bool MatchSession::Started() const {
    if (const GameUIController* panel = panel_.Get())
        return panel->IsGameStarted();
    return hud_.Get() != nullptr;
}

bool MatchSession::Ended() const {
    if (const GameUIController* panel = panel_.Get())
        return panel->MatchEnding() != GameUIController::Ending::None;
    const SimHud* hud = hud_.Get();
    return hud && hud->Ended();
}

void MatchSession::Step() {
    eng::World& world = *world_;
    PlayerControls* player = player_.Get();
    const CharacterControls* enemy = enemy_.Get();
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
    if (widthPx <= 0 || heightPx <= 0)
        return;
    eng::ui::UISystem::Of(*world_).SetScreenSize(
        {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    ApplyFightAspect(*world_, static_cast<float>(widthPx) / static_cast<float>(heightPx));
}
