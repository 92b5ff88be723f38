// StoryModeController: the story panel "StoryModePanel" — one page of level buttons per map with
// their stars and the pointer over the level where progress stands, the mini-map strip that
// picks the page, and the way to the opponent popup of a level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class RectTransform;
class ScrollList;
class Text;
}  // namespace eng::ui

// The newest instance wins (a UISingleton). Pages, level buttons and mini-maps are built when it
// wakes, from the story data's counts and the sub-layouts named in its settings ("mapLayout",
// "levelLayout", "miniMapLayout"); every open refreshes them from the story data and shows the
// frontier map. Without story data the panel shows no pages (logged). Main loop only.
class StoryModeController : public UISingleton<StoryModeController> {
public:
    static constexpr std::string_view kPanelClass = "StoryModeController";

    // One level button.
    struct BattleController {
        int index = 0;
        eng::Ref<eng::ui::Button> levelButton;
        eng::Ref<eng::ui::Image> battleImage;
        eng::Ref<eng::ui::Text> levelIndexText;
        std::vector<eng::Ref<eng::ui::Image>> starImage;
        eng::Ref<eng::ui::RectTransform> pointer;  // the level pointer, shown on one button
    };
    struct MapController {
        int index = 0;
        eng::Ref<eng::GameObject> page;
        eng::Ref<eng::GameObject> lockPanel;
        std::vector<BattleController> levels;
    };
    struct MiniMap {
        int index = 0;
        eng::Ref<eng::GameObject> mapOutline;
        eng::Ref<eng::GameObject> mapLock;
        eng::Ref<eng::ui::Button> miniMapButton;
    };

    eng::Ref<eng::ui::Button> backButton;
    eng::Ref<eng::ui::Button> leftButton;
    eng::Ref<eng::ui::Button> rightButton;
    eng::Ref<eng::ui::ScrollList> scrollSnap;
    eng::Ref<eng::ui::RectTransform> mapHolder;
    std::string mapLayout = "UI/Story/MapPage";
    std::string levelLayout = "UI/Story/LevelButton";
    std::string miniMapLayout = "UI/Story/MiniMap";
    std::string starOnSprite = "UI/StarOn";
    std::string starOffSprite = "UI/StarOff";
    // Mini-maps the strip shows at once; the arrows and the starting entry count on it.
    int visibleMiniMaps = 3;

    std::vector<MapController> maps;
    std::vector<MiniMap> miniMaps;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

    void SelectMap(int index);
    void SelectLevel(int index);
    // The arrows follow the strip's target entry.
    void CheckClickButton();
    void OnClickButtonBack();
    // Every page and mini-map from the story data, then the frontier map's page.
    void RefreshAll();

protected:
    void SingletonAwake() override;

private:
    void Build();
    void RefreshMap(MapController& map);
    void ShowMiniMap(int index, bool selected);
    void ShowPointer(BattleController& level);
    int CurrentMap() const;

    eng::Tween pointerBob_;
    bool built_ = false;
};
