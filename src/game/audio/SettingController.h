// SettingController: the settings popup ("SettingPopup") — the music and effects switches, the
// store rating, and a close that returns to the panel it was opened from.
#pragma once

#include <string>
#include <string_view>

#include "game/ui/Popup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class LayoutLoader;
class Text;
}  // namespace eng::ui

// Built from its layout by the panel manager (register the class first: Register). The switches
// are AudioController's class-wide ones, read from the preference store when the popup is made
// and every time it opens, so it always shows what is saved; flipping one applies to every live
// controller of the world (the global one and, during a match, both fighters'). The click sound
// goes through the global controller when there is one.
//
// The controls rows (all optional in the layout): the touch controls' mode (TouchSettings),
// cycled auto → always → never by its button, and the buttons that open the touch layout editor
// and the key and controller remapping (PanelNames::TOUCH_LAYOUT_POPUP, CONTROLS_POPUP); those
// come back here when they close, with PrevPanel still in force.
//
// Opening parameters: [0] (optional) the panel to reopen when the popup closes; without it the
// close leads nowhere. Every other bound field is required by the layout.
class SettingController : public Popup {
public:
    static constexpr std::string_view kPanelClass = "SettingController";
    static constexpr std::string_view kOn = "On";
    static constexpr std::string_view kOff = "Off";

    eng::Ref<eng::ui::Button> CloseButton;
    eng::Ref<eng::ui::Button> rateButton;
    eng::Ref<eng::ui::Button> soundButton;
    eng::Ref<eng::ui::Button> musicButton;
    eng::Ref<eng::GameObject> soundOnIcon;
    eng::Ref<eng::GameObject> soundOffIcon;
    eng::Ref<eng::GameObject> musicOnIcon;
    eng::Ref<eng::GameObject> musicOffIcon;
    eng::Ref<eng::ui::Text> soundText;
    eng::Ref<eng::ui::Text> musicText;
    eng::Ref<eng::ui::Button> touchModeButton;
    eng::Ref<eng::ui::Text> touchModeText;
    eng::Ref<eng::ui::Button> layoutButton;
    eng::Ref<eng::ui::Button> controlsButton;
    // The panel to reopen on close; empty at creation and after an opening without one.
    std::string PrevPanel;

    // Popup.Init (the opening animation), then PrevPanel from [0].
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // The panel class under kPanelClass, unless the loader has it already.
    static void Register(eng::ui::LayoutLoader& loader);

    // What the buttons do.
    void OnSoundClick();
    void OnMusicClick();
    // Click sound, then the store page (StaticClass::RateApp); the popup stays open.
    void OnRateClick();
    // Click sound, the closing animation, then PrevPanel (as it was at the click) if not empty.
    void OnCloseClick();
    // The next touch controls mode, saved at once.
    void OnTouchModeClick();
    // Click sound, the closing animation, then that page with [SettingPopup, PrevPanel].
    void OnLayoutClick();
    void OnControlsClick();

protected:
    // Shows the saved switches, then binds the buttons.
    void Awake() override;

private:
    void ShowSwitches();
    void ShowSound(bool on);
    void ShowMusic(bool on);
    void ShowTouchMode();
    void OpenPage(std::string_view page);
};
