#include "web/WebGame.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>

#include "AppSession.h"
#include "platform/app/AppEvents.h"
#include "platform/log/Log.h"
#include "platform/services/HouseAds.h"
#include "platform/services/LocalNotifier.h"
#include "platform/services/ReviewService.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/store/WallClock.h"
#include "render/FrameDrawer.h"
#include "sdl/InputRouter.h"
#include "web/BrowserCalls.h"
#include "web/BrowserDesktop.h"
#include "web/WebAudioDevice.h"
#include "web/WebKeys.h"

namespace {

// The page packs these with the game (see tools/web).
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kFontDir = "/fonts";
// Frames are drawn at most this tall and scaled up by the browser: a phone's full density
// (1170 rows in landscape) would cost the CPU painter three times the pixels for a sharper
// picture few players could tell apart at arm's length.
constexpr int kMaxDrawHeight = 720;
// After the page goes to the background the game steps on this long (real seconds): the pause
// popup's opening animation, as the desktop window does.
constexpr double kStepsWhileAway = 1.0;

eng::Services MakeWebServices() {
    std::unique_ptr<eng::ProfileDatabase> db = eng::ProfileDatabase::Open("clashline");
    if (!db)
        db = eng::ProfileDatabase::OpenInMemory();
    eng::Services services =
        eng::Services::Make(std::make_unique<eng::SystemWallClock>(), std::move(db), kAssetRoot);
    services.audio = std::make_unique<web::WebAudioDevice>();
    services.urls = std::make_shared<web::BrowserUrlOpener>();
    services.clipboard = std::make_unique<web::BrowserClipboard>();
    services.review = std::make_unique<eng::StorePageReview>(services.urls);
    // The page has no way to the game server yet: online features answer as offline.
    auto offline = std::make_unique<eng::ScriptedReachability>();
    offline->reachable = false;
    services.network = std::move(offline);
    services.ads = std::make_unique<eng::HouseAds>();
    services.analytics = std::make_unique<eng::JsonLinesAnalytics>("", services.clock.get());
    services.notifier = std::make_unique<eng::DesktopNotifier>(*services.clock, nullptr);
    return services;
}

}  // namespace

WebGame::WebGame(Token) {}

std::unique_ptr<WebGame> WebGame::Start() {
    auto game = std::make_unique<WebGame>(Token{});
    eng::Services services = MakeWebServices();
    GameBootOptions options;
    options.profileProblem = services.database ? services.database->OpenProblem() : "";
    options.urlOpener = services.urls;
    game->FitCanvas();
    game->session_ =
        AppSession::Start(std::move(services), game->width_, game->height_, std::move(options));
    if (!game->session_) {
        eng::Log::Error("Web: the game could not boot");
        return nullptr;
    }
    game->drawer_ = std::make_unique<render::FrameDrawer>(kFontDir);
    game->input_ = std::make_unique<sdl::InputRouter>(game->World().GetServices().prefs.get());
    game->ScalePointers();
    game->lastMs_ = clashline_now_ms();
    return game;
}

WebGame::~WebGame() {
    input_.reset();
    session_.reset();
}

eng::World& WebGame::World() {
    return session_->World();
}

void WebGame::FitCanvas() {
    int cssW = 0, cssH = 0;
    double ratio = 1;
    clashline_canvas_metrics(&cssW, &cssH, &ratio);
    cssW = std::max(cssW, 1);
    cssH = std::max(cssH, 1);
    const double scale = std::min(ratio, static_cast<double>(kMaxDrawHeight) / cssH);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * scale)));
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    if (w == width_ && h == height_) {
        ScalePointers();
        return;
    }
    width_ = w;
    height_ = h;
    pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    rgba_.assign(pixels_.size(), 0);
    if (session_)
        session_->Resize(w, h);
    ScalePointers();
}

void WebGame::ScalePointers() {
    // Mouse positions come in CSS pixels; fingers as fractions of the canvas, which need none.
    if (input_)
        input_->SetPointerScale(static_cast<float>(width_) / static_cast<float>(cssWidth_),
                                static_cast<float>(height_) / static_cast<float>(cssHeight_));
}

double WebGame::Frame() {
    const double startMs = clashline_now_ms();
    const double dt = (startMs - lastMs_) / 1000.0;
    lastMs_ = startMs;
    FitCanvas();
    if (!focused_)
        awayFor_ += dt;
    if (focused_ || awayFor_ < kStepsWhileAway) {
        const int steps = clock_.Advance(dt);
        for (int i = 0; i < steps; ++i) {
            input_->BeforeStep(World());
            session_->Step();
        }
    }
    drawer_->Draw(World(), {pixels_.data(), width_, height_, width_});
    drawer_->GetPainter().SetTarget({});
    // The painter's 0xAARRGGBB words are B, G, R, A in memory; the canvas takes R, G, B, A and
    // shows the frame opaque. A loop the compiler turns into vector shuffles.
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint32_t p = pixels_[i];
        rgba_[i] = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
    }
    clashline_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), width_, height_);
    return clashline_now_ms() - startMs;
}

void WebGame::Pointer(PointerPhase phase, int id, bool touch, float x, float y) {
    SDL_Event e{};
    if (touch) {
        e.type = phase == PointerPhase::Down   ? SDL_FINGERDOWN
                 : phase == PointerPhase::Move ? SDL_FINGERMOTION
                                               : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = std::clamp(x / static_cast<float>(cssWidth_), 0.0f, 1.0f);
        e.tfinger.y = std::clamp(y / static_cast<float>(cssHeight_), 0.0f, 1.0f);
    } else if (phase == PointerPhase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(std::lround(x));
        e.motion.y = static_cast<Sint32>(std::lround(y));
    } else {
        e.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(std::lround(x));
        e.button.y = static_cast<Sint32>(std::lround(y));
    }
    input_->HandleEvent(e, World());
}

bool WebGame::Key(bool down, std::string_view code, bool repeat) {
    const SDL_Keycode key = web::KeycodeForDomCode(code);
    if (key == SDLK_UNKNOWN)
        return false;
    // Esc is the phone's back key too: on the home screen the quit question.
    if (down && !repeat && key == SDLK_ESCAPE && session_->Back())
        return true;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    return input_->HandleEvent(e, World());
}

void WebGame::Focus(bool focused) {
    if (focused == focused_)
        return;
    focused_ = focused;
    awayFor_ = 0;
    eng::Log::Info("Web: the page is {}", focused ? "shown again" : "hidden");
    if (focused) {
        clock_.Reset();  // the time away is not played back
        lastMs_ = clashline_now_ms();
    } else {
        // Held keys and buttons are let go, as when a desktop window loses focus.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        input_->HandleEvent(e, World());
    }
    eng::AppEvents::Of(World()).SetFocused(focused);
}
