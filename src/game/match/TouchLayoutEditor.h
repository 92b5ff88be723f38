// TouchLayoutEditor: "TouchLayoutPopup", opened from the settings — the match's on-screen
// controls drawn over the screen to drag into place, size and fade one by one, and a reset to the
// match panel's own layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/SettingsPage.h"
#include "game/match/TouchSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

namespace eng::ui {
class Button;
class LayoutLoader;
class RectTransform;
class Text;
}  // namespace eng::ui

// When it wakes it builds, under `preview`, a copy of every control of TouchSettings::ControlNames
// from the match panel's layout (PanelNames::GAME_PLAY_UI) with their images only, so what the
// player arranges looks and sits as in the match. A press on one selects it, a drag moves it
// (kept on the screen, below the toolbar); the steppers change the selected control's size and
// opacity by kStep within TouchSettings' ranges. Every change is saved through TouchSettings at
// once (a drag when it ends), so a match under the popup follows it live and the next start finds
// it.
class TouchLayoutEditor : public SettingsPage {
public:
    static constexpr std::string_view kPanelClass = "TouchLayoutEditor";
    static constexpr float kStep = 0.1f;
    static constexpr std::string_view kNothingSelected = "TAP A CONTROL";

    eng::Ref<eng::ui::RectTransform> preview;
    eng::Ref<eng::ui::Text> selectedText;
    eng::Ref<eng::ui::Text> sizeText;
    eng::Ref<eng::ui::Text> opacityText;
    eng::Ref<eng::ui::Button> sizeMinus;
    eng::Ref<eng::ui::Button> sizePlus;
    eng::Ref<eng::ui::Button> opacityMinus;
    eng::Ref<eng::ui::Button> opacityPlus;
    eng::Ref<eng::ui::Button> resetButton;
    eng::Ref<eng::ui::Button> doneButton;

    static void Register(eng::ui::LayoutLoader& loader);
    void BindLayout(eng::ui::LayoutBinder& binder) override;
    // SettingsPage.Init, then the saved layout on the previews, nothing selected.
    void Init(const API::UI::UIParams& parameters) override;

    // What the previews and the buttons do.
    void Select(std::string_view control);
    // Moves a control by `delta` canvas pixels, as far as the screen allows; Commit saves.
    void Drag(std::string_view control, eng::Vector2 delta);
    void Commit();
    void ChangeSize(float by);
    void ChangeOpacity(float by);
    void OnResetClick();
    void OnDoneClick();

    // The control as the editor shows it now; null when there is no such preview.
    eng::GameObject* Preview(std::string_view control) const;
    const std::optional<std::string>& Selected() const { return selected_; }
    const TouchLayout& Working() const { return working_; }

protected:
    void Awake() override;

private:
    struct Item {
        std::string name;
        eng::Ref<eng::GameObject> object;
        eng::Vector2 restPosition;
        eng::Vector3 restScale;
        std::optional<eng::Color> restColor;  // known from the first opening
    };

    void BuildPreviews();
    Item* Find(std::string_view control);
    TouchPlacement PlacementOf(const Item& item) const;
    void ShowAll();
    void Show(const Item& item);
    void ShowSelection();

    std::vector<Item> items_;
    TouchLayout working_;
    std::optional<std::string> selected_;
};
