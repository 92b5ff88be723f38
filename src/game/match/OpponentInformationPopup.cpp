/*
 * Shows the story level about to be fought and leads the player on to the fight, the hero
 * selection or a boost video. Init sets the match up through StoryModeData and stores the
 * resulting level in openingMap and openingLevel; the Show methods then draw from those fields and
 * from shared game state. The fields count from 1, while the boost and reward lookups take indices
 * from 0, hence the subtractions of 1.
 */
#include "game/match/OpponentInformationPopup.h"

#include <string>

#include "game/combat/EnemyStats.h"
#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/ModePanelParts.h"
#include "game/match/ModeScenes.h"
#include "game/match/StoryModeData.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
using P = ModePanelParts;
constexpr std::string_view kPanel = "OpponentInforPopup";
}  // namespace

void OpponentInformationPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("CloseButton", CloseButton);
    binder.Bind("FightButton", FightButton);
    binder.Bind("opponentAva", opponentAva);
    binder.Bind("opponentName", opponentName);
    binder.Bind("healthText", healthText);
    binder.Bind("attackText", attackText);
    binder.Bind("manaText", manaText);
    binder.Bind("critText", critText);
    binder.Bind("goldText", goldText);
    binder.Bind("gemText", gemText);
    binder.Bind("playerAva", playerAva);
    binder.Bind("playerName", playerName);
    binder.Bind("changeHeroButton", changeHeroButton);
    binder.Bind("watchVideoButton", watchVideoButton);
    binder.Bind("watchVideoButtonText", watchVideoButtonText);
    boost.Bind(binder);
}

void OpponentInformationPopup::Awake() {
    P::OnClick(CloseButton, [this] {
        UILinks::PlayClickSound();
        ClosePopup();
    });
    P::OnClick(FightButton, [this] { OnFightClick(); });
    P::OnClick(changeHeroButton, [this] { OnChangeHeroClick(); });
    P::OnClick(watchVideoButton, [this] { OnWatchVideoClick(); });
}

void OpponentInformationPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    int map = openingMap, level = openingLevel;
    // Reads into locals, so the fields change only when both numbers are present. Otherwise the
    // popup keeps its earlier level and redraws just the boost and the player.
    if (API::UI::ReadParam(parameters, 0, map, kPanel) &&
        API::UI::ReadParam(parameters, 1, level, kPanel)) {
        StoryModeData::Play(map, level);
        const StoryModeData::StoryLevel played = StoryModeData::CurrentStoryLevel();
        // The story data keeps levels within the campaign; show the one it set up.
        openingMap = played.map > 0 ? played.map : map;
        // A map or level of 0 or less from the story data falls back to the number asked for.
        openingLevel = played.level > 0 ? played.level : level;
        ShowOpponent();
    }
    ShowBoost();
    ShowPlayer();
}

void OpponentInformationPopup::ShowOpponent() {
    eng::Resources* resources = GetWorld().GetServices().resources.get();
    std::shared_ptr<const EnemyStats> stats =
        resources ? EnemyStats::Load(*resources,
                                     GameManager::StoryModeStatsPath(openingMap, openingLevel))
                  : nullptr;
    // Without a record the portrait, name and number texts keep what they showed before. The
    // rewards below do not depend on it and are written either way.
    if (stats) {
        P::SetSprite(opponentAva, stats->skinAva);
        P::SetText(opponentName, stats->DisplayName());
        P::SetText(healthText, std::to_string(stats->health));
        P::SetText(attackText, std::to_string(stats->attackDamage));
        P::SetText(manaText, std::to_string(stats->mana));
        P::SetText(critText, std::to_string(stats->critRate));
    } else {
        eng::Log::Error("OpponentInforPopup: no opponent record for map {} level {}", openingMap,
                        openingLevel);
    }
    // Rewards are indexed from 0: level 4 asks for index 3.
    P::SetText(goldText, std::to_string(GameDataManager::GetStoryModeGoldReward(openingLevel - 1)));
    P::SetText(gemText, std::to_string(GameDataManager::GetStoryModeGemReward(openingLevel - 1)));
}

void OpponentInformationPopup::ShowBoost() {
    const StoryModeData* story = StoryModeData::Ins();
    const StoryModeData::LevelData* level =
        story ? story->Level(openingMap - 1, openingLevel - 1) : nullptr;
    // Without story data or a matching level the boost counts as not taken, which leaves the video
    // button enabled.
    const bool boosted = level && level->isBoosted;
    boost.Set(StoryModeData::LevelBoost(openingLevel - 1), boosted);
    P::SetInteractable(watchVideoButton, !boosted);
    P::SetText(watchVideoButtonText, boosted ? boostedString : watchVideoString);
}

void OpponentInformationPopup::ShowPlayer() {
    const Hero hero = ModeScenes::CurrentHero();
    eng::Resources* resources = GetWorld().GetServices().resources.get();
    if (auto look = resources ? P::LookOf(*resources, hero) : std::nullopt) {
        P::SetSprite(playerAva, look->avatar);
        P::SetText(playerName, look->name);
    }
}

void OpponentInformationPopup::OnFightClick() {
    UILinks::PlayClickSound();
    // Nothing about the match is passed on here: Init already put it in place through
    // StoryModeData::Play.
    ModeScenes::StartFight(ModeScenes::kGameScene);
}

void OpponentInformationPopup::OnChangeHeroClick() {
    UILinks::PlayClickSound();
    ClosePopup();
    // The selection panel receives this popup's name as its parameter, so it can lead back here.
    P::Open(PanelNames::SELECT_HERO_PANEL, {std::string(PanelNames::OPPONENT_INFOR_POPUP)});
}

void OpponentInformationPopup::OnWatchVideoClick() {
    UILinks::PlayClickSound();
    const int map = openingMap - 1, level = openingLevel - 1;
    // The video may end after this popup has closed or moved to another level. The callback
    // therefore holds its own copy of the indices, and a Ref that is checked before use in place
    // of a raw this.
    eng::Ref<OpponentInformationPopup> self = this;
    ModeLinks::WatchRewardedVideo(GetWorld(), "boosted", [self, map, level](bool completed) {
        if (!completed)
            return;
        // Stored before the redraw, because ShowBoost reads isBoosted back, and stored even if the
        // popup is gone.
        if (StoryModeData* story = StoryModeData::Ins())
            story->SetLevelBoosted(map, level, true);
        if (OpponentInformationPopup* popup = self.Get())
            popup->ShowBoost();
    });
}
