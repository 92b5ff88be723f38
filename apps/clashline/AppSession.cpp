/*
 * Owns one game run from boot to teardown. Start hands the services to a new world, binds the
 * static GameManager to that world's resources, sizes the UI and boots the game; the caller then
 * drives it with Step and Resize. The destructor undoes the bindings.
 */
#include "AppSession.h"

#include "FightAspect.h"
#include "FixedStep.h"
#include "game/app/HomeManager.h"
#include "game/combat/CameraController.h"
#include "game/match/GameManager.h"
#include "game/ui/UILinks.h"
#include "platform/app/AppEvents.h"
#include "platform/ui/UISystem.h"

std::unique_ptr<AppSession> AppSession::Start(eng::Services services, int widthPx, int heightPx,
                                              GameBootOptions options) {
    auto session = std::make_unique<AppSession>(Token{});
    // Must run before the move below empties `services`; a problem the caller already reported is
    // kept.
    if (services.database && options.profileProblem.empty())
        options.profileProblem = services.database->OpenProblem();
    session->world_ = std::make_unique<eng::World>(std::move(services));
    eng::World& world = *session->world_;
    GameManager::Bind(*world.GetServices().resources);
    session->Resize(widthPx, heightPx);
    BootGame(world, std::move(options));
    return session;
}

AppSession::~AppSession() {
    // The world goes first, so objects being destroyed still find GameManager bound.
    world_.reset();
    GameManager::Unbind();
    UILinks::Reset();  // the links reach into this world
}

void AppSession::Step() {
    world_->Step(FixedStep::kStep);
    if (eng::AudioDevice* audio = world_->GetServices().audio.get())
        audio->Update(FixedStep::kStep);
    ++frames_;
}

void AppSession::Resize(int widthPx, int heightPx) {
    // A zero height would divide by zero below; the last good size stays.
    if (widthPx <= 0 || heightPx <= 0)
        return;
    eng::ui::UISystem::Of(*world_).SetScreenSize(
        {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    if (GameManager::camera)
        ApplyFightAspect(*world_, static_cast<float>(widthPx) / static_cast<float>(heightPx));
}

bool AppSession::Back() {
    return HomeManager::OnBackPressed(*world_);
}

bool AppSession::QuitRequested() {
    return eng::AppEvents::Of(*world_).QuitRequested();
}
