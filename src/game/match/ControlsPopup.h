// ControlsPopup: "ControlsPopup", opened from the settings — every match action with its keys and
// controller inputs; a click on one waits for the new key or button and binds it, conflicts
// settled and said; reset brings the defaults back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/InputBindings.h"
#include "game/match/SettingsPage.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputDevices.h"

namespace eng::ui {
class Button;
class Image;
class LayoutLoader;
class RectTransform;
class Text;
}  // namespace eng::ui

// Builds one row ("UI/Settings/BindingRow", named after the action: "attackRow") per action under
// `rows` when it wakes. The bindings are read from the preference store at every opening
// (InputBindings: the defaults, then what is stored — a --bindings file is stored too) and written
// at every change, and eng::InputDevices is told so the input layer reloads them. While one input
// is awaited, eng::InputDevices holds the capture: a key when a keyboard cell was clicked, a pad
// input for a controller cell (the other kind is ignored); Escape cancels. Closing cancels it too.
class ControlsPopup : public SettingsPage {
public:
    static constexpr std::string_view kPanelClass = "ControlsPopup";
    static constexpr std::string_view kRowLayout = "UI/Settings/BindingRow";
    static constexpr float kRowHeight = 40;
    static constexpr std::string_view kHint =
        "CLICK A KEY OR BUTTON, THEN PRESS THE NEW ONE (ESC CANCELS)";
    static constexpr std::string_view kResetDone = "KEYS AND BUTTONS ARE BACK TO THEIR DEFAULTS";
    static constexpr std::string_view kCancelled = "UNCHANGED";

    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Button> resetButton;
    eng::Ref<eng::ui::RectTransform> rows;
    eng::Ref<eng::ui::Text> statusText;

    static void Register(eng::ui::LayoutLoader& loader);
    void BindLayout(eng::ui::LayoutBinder& binder) override;
    // SettingsPage.Init, then the stored bindings and the hint.
    void Init(const API::UI::UIParams& parameters) override;

    // What a click on a cell does: wait for the next input of that device for the action.
    void StartCapture(BindingAction action, BindingDevice device);
    bool IsCapturing() const { return waiting_.has_value(); }
    void OnResetClick();
    void OnCloseClick();

    const InputBindings& Bindings() const { return bindings_; }
    // The cell's text for an action and device ("J", "LEFT / A", "NONE", "PRESS A KEY...").
    std::string CellText(const BindingAction& action, BindingDevice device) const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Row {
        BindingAction action;
        eng::Ref<eng::ui::Text> keyText;
        eng::Ref<eng::ui::Text> padText;
        eng::Ref<eng::ui::Image> keyImage;
        eng::Ref<eng::ui::Image> padImage;
        std::string restSprite;  // the cells' sprite while nothing is awaited
    };
    struct Waiting {
        BindingAction action;
        BindingDevice device;
    };

    void ArmCapture();
    void OnCaptured(eng::InputKind kind, const std::string& name);
    void Save();
    void ShowCells();
    void Say(std::string_view line);

    std::vector<Row> rows_;
    InputBindings bindings_ = InputBindings::Defaults();
    std::optional<Waiting> waiting_;
};
