#include "GameApp.h"

#include <SDL2/SDL.h>

#include "AdDemo.h"
#include "AppServices.h"
#include "AppSession.h"
#include "FightAspect.h"
#include "FixedStep.h"
#include "GameWindow.h"
#include "MatchSession.h"
#include "ReplayMatch.h"
#include "SessionScript.h"
#include "game/audio/SoundLibrary.h"
#include "game/progress/DataKeys.h"
#include "platform/app/AppEvents.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/ui/UISystem.h"
#include "render/FrameRenderer.h"
#include "render/Screenshot.h"

#ifdef CLASHLINE_HAVE_SDL_INPUT
#include "sdl/InputRouter.h"
#include "sdl/SdlAudioDevice.h"
#endif

namespace {

// After the window loses focus, the game keeps stepping this long (real seconds): the pause
// popup's opening animation.
constexpr double kStepsWhileAway = 1.0;
// A replay's screenshot without --frames: this long after its recorded end (its popup's entry).
constexpr int kReplayEndFrames = 90;
// Without vsync, frames are paced to about this many per second.
constexpr double kFramePace = 1.0 / 60.0;
// Headless, the longest a step waits for the game server's answers.
constexpr std::chrono::seconds kAnswerWait{15};

double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::unique_ptr<eng::AudioDevice> OpenAudio(bool headless) {
#ifdef CLASHLINE_HAVE_SDL_INPUT
    if (!headless) {
        if (auto device = sdl::SdlAudioDevice::Open())
            return device;
        eng::Log::Warning("App: no sound device; the game runs silent");
    }
#else
    (void)headless;
#endif
    return nullptr;
}

}  // namespace

GameApp::GameApp(AppOptions options)
    : options_(std::move(options)),
      adDemo_(std::make_unique<PendingAdDemo>(ParseAdDemo(options_.adDemo))) {}

GameApp::~GameApp() {
#ifdef CLASHLINE_HAVE_SDL_INPUT
    input_.reset();
#endif
    match_.reset();
    game_.reset();
    replay_.reset();
    frame_.reset();
    window_.reset();
    SDL_Quit();
}

int GameApp::Run() {
    window_ = GameWindow::Open(options_);
    if (!window_)
        return 1;
    frame_ = std::make_unique<render::FrameRenderer>(window_->Renderer());
    if (!options_.sessionScript.empty()) {
        std::string error;
        script_ = SessionScript::Load(options_.sessionScript, error);
        if (!script_) {
            eng::Log::Error("App: {}", error);
            return 1;
        }
        std::error_code ec;
        std::filesystem::create_directories(options_.shots, ec);  // a failed write names the file
        script_->takeScreenshot = [this](const std::string& name) {
            Draw();
            const render::SurfacePtr shot = render::CaptureOutput(window_->Renderer());
            return render::SavePng(shot.get(), options_.shots / name);
        };
    }
    const bool started = !options_.replay.empty() ? StartReplay()
                         : options_.startUp       ? StartGame()
                                                  : StartMatch();
    if (!started)
        return 1;
    return window_->Headless() ? RunHeadless() : RunWindow();
}

ServiceChoices GameApp::Choices() const {
    return {!window_->Headless(), !options_.adDemo.empty(), options_.gameServer};
}

bool GameApp::StartGame() {
    const bool headless = window_->Headless();
    const SDL_Point out = window_->OutputSize();
    eng::Services services = MakeAppServices(options_.profileFile, OpenAudio(headless), Choices());
    if (script_ && script_->ReturningPlayer())
        services.save->SetBool(DataKeys::IS_FIRST_TIME_PLAY_KEY, false);
    eng::Random::InitState(options_.match.seed);
    game_ = AppSession::Start(std::move(services), out.x, out.y);
#ifdef CLASHLINE_HAVE_SDL_INPUT
    if (!headless) {
        input_ = std::make_unique<sdl::InputRouter>(game_->World().GetServices().prefs.get());
        if (!options_.bindings.empty())
            input_->LoadBindingsFile(options_.bindings);
    }
#endif
    OnResize();
    return true;
}

eng::World& GameApp::World() {
    return game_ ? game_->World() : replay_ ? replay_->World() : match_->World();
}

void GameApp::StepOnce() {
    // Headless, the game steps far faster than real time: it waits for the server's answers, so
    // they come by the next frame, as they would to a player.
    if (eng::HttpClient* http = World().GetServices().http.get();
        http && window_->Headless() && !http->WaitForAnswers(kAnswerWait))
        eng::Log::Warning("App: the game server has not answered for {} s", kAnswerWait.count());
    adDemo_->Tick(World());
    if (replay_) {
        replay_->Step();
        if (eng::AudioDevice* audio = replay_->World().GetServices().audio.get())
            audio->Update(FixedStep::kStep);
        return;
    }
    if (!game_) {
        match_->Step();
        return;
    }
    if (script_ && !script_->Failed())
        script_->Tick(game_->World());
    if (script_)
        script_->DriveFight(game_->World());
    game_->Step();
}

bool GameApp::StartMatch() {
#ifdef CLASHLINE_HAVE_SDL_INPUT
    input_.reset();  // it reads the old profile's preferences
#endif
    match_.reset();
    std::unique_ptr<PlayerDriver> driver;
    if (!options_.inputScript.empty()) {
        driver = InputScript::Load(options_.inputScript);
        if (!driver)
            return false;
    } else if (options_.botSkill) {
        driver = std::make_unique<PlayerBot>(options_.match.seed * 7919 + 17, *options_.botSkill);
    }
    const bool headless = window_->Headless();
    const SDL_Point out = window_->OutputSize();
    match_ =
        MatchSession::Start(MakeAppServices(options_.profileFile, OpenAudio(headless), Choices()),
                            options_.match, out.x, out.y, std::move(driver));
    if (!match_)
        return false;
#ifdef CLASHLINE_HAVE_SDL_INPUT
    if (!headless) {
        input_ = std::make_unique<sdl::InputRouter>(match_->World().GetServices().prefs.get());
        if (!options_.bindings.empty())
            input_->LoadBindingsFile(options_.bindings);
    }
#endif
    OnResize();
    return true;
}

bool GameApp::StartReplay() {
    std::string error;
    const std::optional<Replay> replay = Replay::Load(options_.replay.string(), error);
    if (!replay) {
        eng::Log::Error("App: --replay {}", error);
        return false;
    }
    const bool headless = window_->Headless();
    const SDL_Point out = window_->OutputSize();
    ReplayMatch::Options playback;
    playback.widthPx = out.x;
    playback.heightPx = out.y;
    playback.beforeFight = MatchSession::AddGameAudio;
    // Nothing it pays may reach the player's own profile.
    replay_ =
        ReplayMatch::Start(*replay, MakeAppServices({}, OpenAudio(headless)), playback, error);
    if (!replay_) {
        eng::Log::Error("App: --replay {}: {}", options_.replay.string(), error);
        return false;
    }
    eng::Log::Info("App: playing back {} ({} steps)", DescribeSetup(replay->setup), replay->steps);
    OnResize();
    return true;
}

void GameApp::Draw() {
    if (SDL_Surface* s = window_->Surface()) {
        frame_->Draw(World(), {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4});
        return;
    }
    frame_->Draw(World());
}

void GameApp::Present() {
    SDL_RenderPresent(window_->Renderer());
    if (!presented_) {
        presented_ = true;
        // The match theme is tens of milliseconds of synthesis: made beside the frames of the
        // intro, it is ready when the fight starts instead of stalling that frame. Started once
        // the first frame is out, so neither waits for the other nor do their buffers pile up.
        SoundLibrary::Shared()->Prefetch({SoundName::GameMusic});
        const std::chrono::duration<double, std::milli> ms =
            std::chrono::steady_clock::now() - options_.startedAt;
        eng::Log::Info("App: first frame presented {:.1f} ms after start ({} renderer)", ms.count(),
                       window_->RendererName());
    }
}

void GameApp::OnResize() {
    const SDL_Point out = window_->OutputSize();
    if (game_) {
        game_->Resize(out.x, out.y);
    } else if (replay_) {
        if (out.x > 0 && out.y > 0) {
            eng::ui::UISystem::Of(replay_->World())
                .SetScreenSize({static_cast<float>(out.x), static_cast<float>(out.y)});
            ApplyFightAspect(replay_->World(),
                             static_cast<float>(out.x) / static_cast<float>(out.y));
        }
    } else {
        match_->Resize(out.x, out.y);
    }
#ifdef CLASHLINE_HAVE_SDL_INPUT
    const SDL_Point win = window_->WindowSize();
    if (input_ && win.x > 0 && win.y > 0) {
        input_->SetPointerScale(static_cast<float>(out.x) / static_cast<float>(win.x),
                                static_cast<float>(out.y) / static_cast<float>(win.y));
    }
#endif
}

int GameApp::RunHeadless() {
    if (script_) {
        // Drawn only where the script takes its pictures: a session runs at full speed.
        while (!script_->Failed() && !script_->Finished() && !game_->QuitRequested())
            StepOnce();
        if (script_->Failed()) {
            std::fprintf(stderr, "session script failed: %s\n", script_->Error().c_str());
            return 1;
        }
        if (options_.screenshot.empty())
            return 0;
    }
    // A replay without --frames is shot where it ended, its end popup open.
    if (replay_ && options_.frames < 0) {
        while (!replay_->Done()) {
            StepOnce();
            Draw();
        }
        options_.frames = kReplayEndFrames;
    }
    // Every frame is drawn, as in the window: the ghost trails are sampled from drawn frames.
    for (int i = 0; i < options_.frames; ++i) {
        StepOnce();
        Draw();
    }
    if (options_.frames == 0)
        Draw();
    Present();
    return render::SavePngDestroyingPixels(window_->Surface(), options_.screenshot) ? 0 : 1;
}

int GameApp::RunWindow() {
    FixedStep clock;
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    bool focused = true;
    double awayFor = 0;  // real seconds since the window lost focus
    while (running) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running = false;
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused = false;
                        awayFor = 0;
                        eng::AppEvents::Of(World()).SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        clock.Reset();  // the time away is not played back
                        last = SDL_GetPerformanceCounter();
                        eng::AppEvents::Of(World()).SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        OnResize();
                        break;
                    default:
                        break;
                }
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                window_->ToggleFullscreen();
                continue;
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_F7 || e.key.keysym.sym == SDLK_F8)) {
                StartAdDemo(World(), e.key.keysym.sym == SDLK_F7 ? AdDemoKind::Rewarded
                                                                 : AdDemoKind::Interstitial);
                continue;
            }
            // Esc and the phone's back key: on the home screen the quit question — unless the
            // remapping page waits for a key, which Esc cancels.
            if (game_ && e.type == SDL_KEYDOWN && !e.key.repeat &&
                !eng::Devices(World()).Capturing() &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                game_->Back()) {
                continue;
            }
#ifdef CLASHLINE_HAVE_SDL_INPUT
            if (input_)
                input_->HandleEvent(e, World());
#endif
        }
        if (!running)
            break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = Seconds(last, now);
        last = now;
        if (!focused)
            awayFor += dt;
        // Away, the game steps on only until the pause popup has opened (on real time), so the
        // window shows why it is still.
        const bool stepping = focused || awayFor < kStepsWhileAway;
        if (stepping) {
            const int steps = clock.Advance(dt);
            for (int i = 0; i < steps; ++i) {
#ifdef CLASHLINE_HAVE_SDL_INPUT
                if (input_)
                    input_->BeforeStep(World());
#endif
                StepOnce();
            }
            if (game_) {
                if (game_->QuitRequested())
                    running = false;
            } else if (match_ && match_->AtHome()) {
                // A match named on the command line: home is the next match.
                ++options_.match.seed;
                ++rematches_;
                if (!StartMatch())
                    return 1;
                clock.Reset();
            }
        }
        Draw();
        Present();

        if (!stepping) {
            SDL_WaitEventTimeout(nullptr, 100);  // nothing moves: idle until the window is back
        } else if (!window_->HasVsync()) {
            const double spent = Seconds(frameStart, SDL_GetPerformanceCounter());
            if (spent < kFramePace)
                SDL_Delay(static_cast<Uint32>((kFramePace - spent) * 1000.0));
        }
    }
    return 0;
}
