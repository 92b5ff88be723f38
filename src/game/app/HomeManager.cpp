/*
 * Opens the home scene's header and first panel, and answers the back key there. OpenFirstPanel
 * decides from AppManager's first-load flag, GameManager's mode and the survival hooks; the
 * survival branch finishes later, in the fetch callback. live_ tells the static back-key handler
 * whether a home scene is up.
 */
#include "game/app/HomeManager.h"

#include "game/app/AppManager.h"
#include "game/app/LoadingController.h"
#include "game/app/PanelOpener.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayMode.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "game/ui/YesOrNoPopup.h"
#include "game/ui/YesOrNoQuestion.h"

namespace {

// Falls back to the home panel when the named one is missing or does not open. The home name skips
// the first attempt, so it is not tried twice.
void OpenOrHome(std::string_view name, const API::UI::UIParams& parameters = {}) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        return;
    if (name != PanelNames::HOME_PANEL && PanelOpener::Exists(*manager, name) &&
        manager->OpenUI(name, parameters)) {
        return;
    }
    manager->OpenUI(PanelNames::HOME_PANEL);
}

void HideOverlay() {
    if (LoadingController* loading = LoadingController::Ins()) {
        if (eng::GameObject* overlay = loading->MainLoading())
            overlay->SetActive(false);
    }
}

}  // namespace

void HomeManager::Awake() {
    live_ = this;
}

bool HomeManager::OnBackPressed(eng::World&) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!live_ || !manager)
        return false;
    auto* question = manager->GetPanel<YesOrNoPopup>(PanelNames::YES_OR_NO_POPUP);
    // A hidden popup, or one asking something else, does not count: the press then opens the quit
    // question.
    if (question && question->gameObject().ActiveInHierarchy() &&
        question->currentYesOrNoQuestion == YesOrNoQuestion::QuitGame) {
        question->OnNoClick();
        return true;
    }
    UILinks::PlayClickSound();
    manager->OpenUI(PanelNames::YES_OR_NO_POPUP, {YesOrNoQuestion::QuitGame});
    return true;
}

void HomeManager::Start() {
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(PanelNames::GAME_HEADER);
    OpenFirstPanel();
}

void HomeManager::OpenFirstPanel() {
    AppManager* app = AppManager::Ins();
    if (!app || app->isFirstLoad) {
        // Cleared before the panel opens, so the next home start goes by the mode played.
        if (app)
            app->isFirstLoad = false;
        OpenOrHome(PanelNames::HOME_PANEL);
        return;
    }
    const GamePlayMode mode = GameManager::gameMode;
    if (mode == GamePlayMode::Survival && isSurvivalSyncComplete && isSurvivalSyncComplete()) {
        // Captures nothing, so the fetch may call it even after this HomeManager is gone. Clearing
        // the flag keeps the next home start from taking the leaderboard path again for the same
        // score.
        const auto fail = [] {
            if (clearSurvivalSync)
                clearSurvivalSync();
            HideOverlay();
            OpenOrHome(PanelNames::HOME_PANEL);
        };
        if (!fetchSurvivalLeaderboards) {
            fail();
            return;
        }
        fetchSurvivalLeaderboards([fail](bool ok, std::any top, std::any own) {
            if (!ok) {
                fail();
                return;
            }
            OpenOrHome(PanelNames::SURVIVAL_PANEL, {std::move(top), std::move(own)});
        });
        return;
    }
    if (mode == GamePlayMode::Story) {
        OpenOrHome(PanelNames::STORY_MODE_PANEL);
        return;
    }
    // Survival without a completed sync skips this and leaves the match setup alone. Otherwise the
    // roster's hero is assigned, or the one already playing when the roster gives none.
    if (mode != GamePlayMode::Survival) {
        std::optional<Hero> hero;
        if (const auto& current = UILinks::Get().currentHero)
            hero = current();
        GameManager::AssignHero(hero.value_or(GameManager::playerPlayingHero));
    }
    OpenOrHome(PanelNames::HOME_PANEL);
}
