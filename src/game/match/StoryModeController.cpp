/*
 * Shows the story maps as pages of level buttons, with a strip of mini maps to switch between
 * them. Build creates all pages and strip entries once from StoryModeData, and Init redraws them
 * on each opening through RefreshAll, so new unlocks and stars appear. StoryModeData holds the
 * current map and level; SelectMap and SelectLevel change them there, and one map page is shown at
 * a time. Lists are addressed by position, so maps[i] and miniMaps[i] must both stand for map i.
 */
#include "game/match/StoryModeController.h"

#include <algorithm>
#include <string>

#include "game/match/GameManager.h"
#include "game/match/ModePanelParts.h"
#include "game/match/StoryModeData.h"
#include "game/online/AdManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace {

using P = ModePanelParts;

// How far the level pointer rises over its rest place, and how long one way takes.
constexpr float kPointerRise = 25;
constexpr float kPointerHalfPeriod = 1;

// Gives null for an empty reference, so the optional arrow buttons can be passed on without a
// check at each use.
eng::GameObject* ObjectOf(const eng::Ref<eng::ui::Button>& b) {
    return b ? &b->gameObject() : nullptr;
}

}  // namespace

void StoryModeController::BindLayout(eng::ui::LayoutBinder& binder) {
    UISingleton::BindLayout(binder);
    binder.Bind("backButton", backButton);
    binder.Bind("scrollSnap", scrollSnap);
    binder.Bind("mapHolder", mapHolder);
    binder.BindOptional("leftButton", leftButton);
    binder.BindOptional("rightButton", rightButton);
    eng::RecordReader& r = binder.Fields();
    // Each field passes its present value as the fallback, so a layout that leaves it out keeps
    // the default from the class.
    r.Optional("mapLayout", mapLayout, mapLayout);
    r.Optional("levelLayout", levelLayout, levelLayout);
    r.Optional("miniMapLayout", miniMapLayout, miniMapLayout);
    r.Optional("starOnSprite", starOnSprite, starOnSprite);
    r.Optional("starOffSprite", starOffSprite, starOffSprite);
    r.Optional("visibleMiniMaps", visibleMiniMaps, visibleMiniMaps);
}

void StoryModeController::SingletonAwake() {
    P::OnClick(backButton, [this] { OnClickButtonBack(); });
    P::OnClick(leftButton, [this] {
        UILinks::PlayClickSound();
        // A negative target counts as 0 before the step, so the right arrow then leads to entry 1.
        if (scrollSnap)
            scrollSnap->ScrollToIndex(std::max(scrollSnap->TargetIndex(), 0) - 1);
        CheckClickButton();
    });
    P::OnClick(rightButton, [this] {
        UILinks::PlayClickSound();
        if (scrollSnap)
            scrollSnap->ScrollToIndex(std::max(scrollSnap->TargetIndex(), 0) + 1);
        CheckClickButton();
    });
    if (scrollSnap)
        scrollSnap->onSnapped.AddListener([this](int) { CheckClickButton(); });
    Build();
}

void StoryModeController::Build() {
    if (built_)
        return;
    // Set before the story data is looked up, so a build that failed for lack of data is not tried
    // again and `maps` stays empty.
    built_ = true;
    const StoryModeData* story = StoryModeData::Ins();
    if (!story) {
        eng::Log::Error("StoryModeController: no story data; the panel shows no maps");
        return;
    }
    eng::World& world = GetWorld();
    eng::ui::RectTransform* strip = scrollSnap ? scrollSnap->Content() : nullptr;
    for (int i = 0; i < story->MapCount(); ++i) {
        // The entry is added even when its page cannot be spawned. Its references are then empty,
        // but the later maps keep their positions.
        MapController map;
        map.index = i;
        eng::GameObject* page =
            mapHolder ? P::Spawn(world, mapLayout, mapHolder->gameObject().transform()) : nullptr;
        if (page) {
            map.page = page;
            if (eng::GameObject* lock = eng::ui::FindDescendant(*page, "lockPanel"))
                map.lockPanel = lock;
            if (auto* title = P::Find<eng::ui::Text>(*page, "mapTitle"))
                title->text = "MAP " + std::to_string(i + 1);
            eng::GameObject* grid = eng::ui::FindDescendant(*page, "levelGrid");
            for (int j = 0; grid && j < story->LevelPerMapCount(); ++j) {
                eng::GameObject* button = P::Spawn(world, levelLayout, grid->transform());
                // Stopping at the first failure, not skipping it, keeps levels[j].index equal to
                // j, which RefreshMap needs when it uses lastOpen as a position.
                if (!button)
                    break;
                BattleController level;
                level.index = j;
                if (auto* b = button->GetComponent<eng::ui::Button>())
                    level.levelButton = b;
                if (auto* image = P::Find<eng::ui::Image>(*button, "battleImage"))
                    level.battleImage = image;
                if (auto* text = P::Find<eng::ui::Text>(*button, "levelIndexText"))
                    level.levelIndexText = text;
                // A missing star image is left out, so starImage may hold fewer than three; its
                // order is the order in which stars light up.
                for (const char* star : {"star1", "star2", "star3"}) {
                    if (auto* image = P::Find<eng::ui::Image>(*button, star))
                        level.starImage.push_back(image);
                }
                if (auto* pointer = P::Find<eng::ui::RectTransform>(*button, "levelPointer"))
                    level.pointer = pointer;
                // The click carries only the level number. SelectLevel takes the map from the
                // story data, which works because the visible page is that of the current map.
                P::OnClick(level.levelButton, [this, j] { SelectLevel(j); });
                map.levels.push_back(std::move(level));
            }
        }
        maps.push_back(std::move(map));

        // The strip entry follows the same rule as the page: it is added even if nothing was
        // spawned for it.
        MiniMap mini;
        mini.index = i;
        if (eng::GameObject* entry =
                strip ? P::Spawn(world, miniMapLayout, strip->gameObject().transform()) : nullptr) {
            if (auto* b = entry->GetComponent<eng::ui::Button>())
                mini.miniMapButton = b;
            if (auto* name = P::Find<eng::ui::Text>(*entry, "mapName"))
                name->text = "MAP " + std::to_string(i + 1);
            if (eng::GameObject* o = eng::ui::FindDescendant(*entry, "mapOutline"))
                mini.mapOutline = o;
            if (eng::GameObject* o = eng::ui::FindDescendant(*entry, "mapLock"))
                mini.mapLock = o;
        }
        P::OnClick(mini.miniMapButton, [this, i] {
            UILinks::PlayClickSound();
            SelectMap(i);
        });
        miniMaps.push_back(std::move(mini));
    }
}

void StoryModeController::Init(const API::UI::UIParams& parameters) {
    UISingleton::Init(parameters);
    // Set on opening as well, so the mode is Story whichever way the player reached this panel.
    GameManager::gameMode = GamePlayMode::Story;
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins())
        ads->HideBanner();
    RefreshAll();
}

int StoryModeController::CurrentMap() const {
    const StoryModeData* story = StoryModeData::Ins();
    return story ? story->CurrentMapIndex() : 0;
}

void StoryModeController::RefreshAll() {
    StoryModeData* story = StoryModeData::Ins();
    if (!story)
        return;
    // Must come before the loop: RefreshMap starts the pointer's movement on the newest open map,
    // and a later Kill would stop it again.
    pointerBob_.Kill();
    for (MapController& map : maps) {
        RefreshMap(map);
        if (story->IsMapUnlock(map.index))
            story->SetCurrentMapIndex(map.index);
        ShowMiniMap(map.index, false);
        // Every page is hidden here, and the frontier page alone is shown after the loop.
        P::Show(map.page.Get(), false);
    }
    const int frontier = story->FrontierMap();
    // Overrides whatever the loop left as the current map, so each opening starts at the frontier.
    story->SetCurrentMapIndex(frontier);
    // Guards the case where Build found no story data and made no pages.
    if (frontier < static_cast<int>(maps.size()))
        P::Show(maps[static_cast<std::size_t>(frontier)].page.Get(), true);
    ShowMiniMap(frontier, true);
    if (scrollSnap) {
        // Keeps the strip from starting so late that its end is empty. With 6 maps, 3 visible and
        // frontier 4, min(4, 3) gives 3, so entries 3 to 5 show; with fewer maps than visible
        // places the result is 0.
        const int start = std::max(0, std::min(frontier, story->MapCount() - visibleMiniMaps));
        scrollSnap->ScrollToIndex(start, false);
    }
    CheckClickButton();
}

// Redraws the lock, level buttons and stars of one map, and puts the pointer on its last open
// level if this is the frontier map. Needs the story data to exist, which RefreshAll has checked.
void StoryModeController::RefreshMap(MapController& map) {
    const StoryModeData* story = StoryModeData::Ins();
    const bool unlocked = story->IsMapUnlock(map.index);
    P::Show(map.lockPanel.Get(), !unlocked);
    int lastOpen = -1;
    for (BattleController& level : map.levels) {
        const StoryModeData::LevelData* data = story->Level(map.index, level.index);
        // A level can be played only when its map is unlocked too; a level without data counts as
        // closed with no stars.
        const bool open = data && data->isUnlock && unlocked;
        if (data && data->isUnlock)
            lastOpen = level.index;
        P::SetText(level.levelIndexText, std::to_string(level.index + 1));
        if (eng::ui::Image* image = level.battleImage.Get())
            image->grey = !open;
        P::SetInteractable(level.levelButton, open);
        const int stars = data ? data->star : 0;
        for (std::size_t s = 0; s < level.starImage.size(); ++s) {
            // With 2 stars, images 0 and 1 are lit and image 2 is greyed.
            const bool lit = static_cast<int>(s) < stars;
            P::SetSprite(level.starImage[s], lit ? starOnSprite : starOffSprite);
            if (eng::ui::Image* image = level.starImage[s].Get())
                image->grey = !lit;
        }
        // Hidden on every level first, so a pointer from an earlier refresh does not stay behind
        // when the frontier has moved.
        P::Show(level.pointer, false);
    }
    // The frontier is an unlocked map with no unlocked map right after it: with maps 0 and 1 of 3
    // open, it is map 1. Testing for the last map first avoids asking about a map past the end.
    const bool frontier =
        unlocked && (map.index == story->MapCount() - 1 || !story->IsMapUnlock(map.index + 1));
    if (frontier && lastOpen >= 0 && lastOpen < static_cast<int>(map.levels.size()))
        ShowPointer(map.levels[static_cast<std::size_t>(lastOpen)]);
}

void StoryModeController::ShowPointer(BattleController& level) {
    eng::ui::RectTransform* pointer = level.pointer.Get();
    if (!pointer)
        return;
    P::Show(level.pointer, true);
    // One handle serves all levels, so at most one pointer moves at a time.
    pointerBob_.Kill();
    const eng::Vector2 rest{0, pointer->anchoredPosition.y};
    pointer->anchoredPosition = rest;
    eng::Ref<eng::ui::RectTransform> ref = level.pointer;
    // Moves the pointer up by kPointerRise and back without end. The lambdas hold a reference, not
    // the raw pointer, and do nothing once the element is gone.
    pointerBob_ =
        eng::Tweens(GetWorld())
            .To<eng::Vector2>([ref] { return ref ? ref->anchoredPosition : eng::Vector2{}; },
                              [ref](eng::Vector2 v) {
                                  if (ref)
                                      ref->anchoredPosition = v;
                              },
                              rest + eng::Vector2{0, kPointerRise}, kPointerHalfPeriod)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(true)
            .SetTarget(&pointer->gameObject());
}

// Sets the outline from the argument but reads the lock from the story data, so the two are
// independent: a locked map can be outlined. An index outside the strip is ignored.
void StoryModeController::ShowMiniMap(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(miniMaps.size()))
        return;
    const MiniMap& mini = miniMaps[static_cast<std::size_t>(index)];
    const StoryModeData* story = StoryModeData::Ins();
    const bool unlocked = story && story->IsMapUnlock(index);
    P::Show(mini.mapOutline.Get(), selected);
    P::Show(mini.mapLock.Get(), !unlocked);
}

void StoryModeController::CheckClickButton() {
    const StoryModeData* story = StoryModeData::Ins();
    const int count = story ? story->MapCount() : 0;
    const int target = scrollSnap ? std::max(scrollSnap->TargetIndex(), 0) : 0;
    // The right arrow shows while entries remain beyond the visible ones: with 6 maps and 3
    // visible, for targets 0 to 2. Without story data the count is 0.
    P::Show(ObjectOf(rightButton), target < count - visibleMiniMaps);
    P::Show(ObjectOf(leftButton), target > 0);
}

// Swaps the visible page and the outline from the old map to the new one. Locked maps may be
// selected as well; their page shows its lock panel and SelectLevel refuses their levels.
void StoryModeController::SelectMap(int index) {
    StoryModeData* story = StoryModeData::Ins();
    if (!story || index == story->CurrentMapIndex())
        return;
    // Read before SetCurrentMapIndex, since the old page could not be found afterwards.
    const int old = story->CurrentMapIndex();
    if (old < static_cast<int>(maps.size()))
        P::Show(maps[static_cast<std::size_t>(old)].page.Get(), false);
    ShowMiniMap(old, false);
    story->SetCurrentMapIndex(index);
    // Read back, not taken from the argument, so the page shown agrees with what the story data
    // holds.
    const int now = story->CurrentMapIndex();
    if (now < static_cast<int>(maps.size()))
        P::Show(maps[static_cast<std::size_t>(now)].page.Get(), true);
    ShowMiniMap(now, true);
}

void StoryModeController::SelectLevel(int index) {
    StoryModeData* story = StoryModeData::Ins();
    if (!story)
        return;
    // Has to come first, because the unlock checks below ask about the current level, not about an
    // index.
    story->SetCurrentLevelIndex(index);
    if (!story->IsCurrentLevelUnlock() || !story->IsCurrentMapUnlock())
        return;
    UILinks::PlayClickSound();
    // The popup counts from 1 while the story data counts from 0: map 0, level 2 is passed as 1
    // and 3.
    P::Open(PanelNames::OPPONENT_INFOR_POPUP,
            {story->CurrentMapIndex() + 1, story->CurrentLevelIndex() + 1});
}

void StoryModeController::OnClickButtonBack() {
    P::CloseAndOpen(*this, PanelNames::HOME_PANEL);
}
