/*
 * Shows the match bindings as rows of clickable cells and rebinds them by capturing the next
 * input. Awake builds the rows, and Init reloads the bindings and repaints. A click runs
 * StartCapture, which sets waiting_ and arms a capture; OnCaptured then cancels, arms again, or
 * binds, saves and repaints. waiting_ decides both which cell shows the prompt and whether a
 * captured input still counts, so it has to be changed before ShowCells runs.
 */
#include "game/match/ControlsPopup.h"

#include <functional>
#include <string>
#include <utility>

#include "game/audio/AudioController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr std::string_view kCancelKey = "Escape";
// The cell that waits for its input.
constexpr std::string_view kAwaitedSprite = "UI/ButtonOrange";

void PlayClick() {
    if (AudioController* audio = AudioController::Ins())
        audio->PlaySound(SoundName::ButtonClick);
}

// A null button is skipped, so a row whose layout lacks a cell can still be built.
void OnClick(eng::ui::Button* button, std::function<void()> fn) {
    if (button)
        button->onClick.AddListener(std::move(fn));
}

template <class T>
T* Child(eng::GameObject& root, std::string_view name) {
    eng::GameObject* o = eng::ui::FindDescendant(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}

eng::InputKind KindOf(BindingDevice device) {
    return device == BindingDevice::Keyboard ? eng::InputKind::Keyboard : eng::InputKind::Gamepad;
}

}  // namespace

void ControlsPopup::Register(eng::ui::LayoutLoader& loader) {
    // The check lets Register be called again for a loader that already knows the class.
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<ControlsPopup>(std::string(kPanelClass));
}

void ControlsPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    SettingsPage::BindLayout(binder);
    binder.Bind("closeButton", closeButton);
    binder.Bind("resetButton", resetButton);
    binder.Bind("rows", rows);
    binder.Bind("statusText", statusText);
}

void ControlsPopup::Awake() {
    // Wired before the row layout is loaded, so the close and reset buttons have their handlers
    // even when Awake returns early below.
    OnClick(closeButton.Get(), [this] { OnCloseClick(); });
    OnClick(resetButton.Get(), [this] { OnResetClick(); });
    eng::ui::LayoutLoader& loader = eng::ui::UISystem::Of(GetWorld()).Loader();
    const auto layout = loader.Load(kRowLayout);
    eng::ui::RectTransform* parent = rows.Get();
    if (!layout || !parent) {
        eng::Log::Error("ControlsPopup: no rows to show the bindings in");
        return;
    }
    // Rows stack downwards: the first at y = 0, the next at -40, then -80. A row that fails to
    // build leaves no gap, because y moves only after a successful one.
    float y = 0;
    for (const BindingAction& action : AllBindingActions()) {
        const auto built = loader.Build(*layout, &parent->transform());
        if (!built || !built->root)
            continue;
        eng::GameObject& row = *built->root.Get();
        row.name = std::string(BindingActionName(action)) + "Row";
        eng::ui::RectTransform::Of(row).anchoredPosition = {0, y};
        y -= kRowHeight;
        if (auto* label = Child<eng::ui::Text>(row, "Label"))
            label->text = std::string(BindingActionLabel(action));
        OnClick(Child<eng::ui::Button>(row, "keyButton"),
                [this, action] { StartCapture(action, BindingDevice::Keyboard); });
        OnClick(Child<eng::ui::Button>(row, "padButton"),
                [this, action] { StartCapture(action, BindingDevice::Gamepad); });
        rows_.push_back(
            {action, Child<eng::ui::Text>(row, "keyText"), Child<eng::ui::Text>(row, "padText"),
             Child<eng::ui::Image>(row, "keyButton"), Child<eng::ui::Image>(row, "padButton")});
    }
}

void ControlsPopup::Init(const API::UI::UIParams& parameters) {
    SettingsPage::Init(parameters);
    bindings_ = InputBindings::Defaults();
    if (const eng::PrefStore* prefs = GetWorld().GetServices().prefs.get())
        bindings_.LoadPrefs(*prefs);
    waiting_.reset();
    // The rows' images have their layout's sprites once the whole tree is built.
    for (Row& row : rows_) {
        // Noted only while empty. OnDisable does not repaint, so a cell closed in mid-capture can
        // still carry the awaited sprite at the next opening, and reading it again would make that
        // the resting look. The key cell's sprite serves the pad cell as well.
        if (const eng::ui::Image* image = row.keyImage.Get(); image && row.restSprite.empty())
            row.restSprite = image->sprite;
    }
    ShowCells();
    Say(kHint);
}

void ControlsPopup::OnDisable() {
    // Cancels only when this popup is waiting, so a capture begun elsewhere is left alone.
    if (waiting_) {
        waiting_.reset();
        eng::Devices(GetWorld()).CancelCapture();
    }
}

std::string ControlsPopup::CellText(const BindingAction& action, BindingDevice device) const {
    if (waiting_ && waiting_->action == action && waiting_->device == device)
        return device == BindingDevice::Keyboard ? "PRESS A KEY..." : "PRESS A BUTTON...";
    std::string text;
    for (const std::string& name : bindings_.Inputs(device, action))
        text += (text.empty() ? "" : " / ") + InputLabel(device, name);
    return text.empty() ? "NONE" : text;
}

void ControlsPopup::ShowCells() {
    const auto show = [this](const Row& row, BindingDevice device, eng::ui::Text* text,
                             eng::ui::Image* image) {
        if (text)
            text->text = CellText(row.action, device);
        const bool awaited =
            waiting_ && waiting_->action == row.action && waiting_->device == device;
        if (image)
            image->sprite = awaited ? std::string(kAwaitedSprite) : row.restSprite;
    };
    for (const Row& row : rows_) {
        show(row, BindingDevice::Keyboard, row.keyText.Get(), row.keyImage.Get());
        show(row, BindingDevice::Gamepad, row.padText.Get(), row.padImage.Get());
    }
}

void ControlsPopup::Say(std::string_view line) {
    if (eng::ui::Text* t = statusText.Get())
        t->text = std::string(line);
}

void ControlsPopup::StartCapture(BindingAction action, BindingDevice device) {
    PlayClick();
    // Clicking another cell during a wait moves the wait there; ShowCells repaints every row, so
    // the earlier cell gets its binding text back.
    waiting_ = Waiting{action, device};
    ArmCapture();
    ShowCells();
    Say(std::string(device == BindingDevice::Keyboard ? "PRESS THE NEW KEY FOR "
                                                      : "PRESS THE NEW CONTROLLER BUTTON FOR ") +
        std::string(BindingActionLabel(action)));
}

void ControlsPopup::ArmCapture() {
    // The capture may answer after the popup is gone, so the callback holds a Ref instead of a
    // bare this.
    eng::Ref<ControlsPopup> self(this);
    eng::Devices(GetWorld()).BeginCapture([self](eng::InputKind kind, const std::string& name) {
        if (ControlsPopup* popup = self.Get())
            popup->OnCaptured(kind, name);
    });
}

void ControlsPopup::OnCaptured(eng::InputKind kind, const std::string& name) {
    // Drops an input that arrives after a reset or closing has ended the wait.
    if (!waiting_)
        return;
    // Tested before the device check, so Escape also cancels a wait for a controller button. For
    // the same reason the Escape key cannot be bound here.
    if (kind == eng::InputKind::Keyboard && name == kCancelKey) {
        waiting_.reset();
        ShowCells();
        Say(kCancelled);
        return;
    }
    // waiting_ stays set on this path, so the cell keeps its prompt. An empty name is treated like
    // input from the wrong device.
    if (kind != KindOf(waiting_->device) || name.empty()) {
        ArmCapture();  // the other kind of input: still waiting for the right one
        return;
    }
    // Copied because the reset destroys the value that Bind still needs. The wait must be over
    // before ShowCells, or the cell would go on showing its prompt.
    const Waiting done = *waiting_;
    waiting_.reset();
    const std::string line = bindings_.Bind(done.device, done.action, name);
    Save();
    // Repaints all rows, not just the clicked one, since settling a conflict can change another
    // action's inputs.
    ShowCells();
    Say(line);
}

void ControlsPopup::Save() {
    eng::PrefStore* prefs = GetWorld().GetServices().prefs.get();
    if (prefs && !bindings_.SavePrefs(*prefs))
        eng::Log::Error("ControlsPopup: the bindings apply now but were not saved for next time");
    // Comes after the write, because the input layer reloads the bindings on this signal and would
    // otherwise read the old ones.
    eng::Devices(GetWorld()).BindingsChanged();
}

void ControlsPopup::OnResetClick() {
    PlayClick();
    // A pending wait is ended first; otherwise the next input would be bound over the defaults
    // just restored.
    if (waiting_) {
        waiting_.reset();
        eng::Devices(GetWorld()).CancelCapture();
    }
    bindings_ = InputBindings::Defaults();
    eng::PrefStore* prefs = GetWorld().GetServices().prefs.get();
    // The stored bindings are cleared, not overwritten with defaults, so the next Init has only
    // Defaults() to show.
    if (prefs && !InputBindings::ClearPrefs(*prefs))
        eng::Log::Error("ControlsPopup: the default bindings apply now but were not saved");
    eng::Devices(GetWorld()).BindingsChanged();
    ShowCells();
    Say(kResetDone);
}

void ControlsPopup::OnCloseClick() {
    PlayClick();
    CloseToPrevious();
}
