/*
 * Drives the settings popup: BindLayout fills the widget references, Awake and Init draw the saved
 * switches, and the button handlers send changes to AudioController and TouchSettings. The audio
 * switches live in AudioController's static fields, so the handlers work out the new state from
 * those and the popup itself remembers only PrevPanel. Leaving goes through ClosePopup with a
 * callback that opens the next panel, and that callback carries its own copies instead of reading
 * the popup.
 */
#include "game/audio/SettingController.h"

#include <functional>
#include <string>
#include <utility>

#include "game/audio/AudioController.h"
#include "game/match/TouchSettings.h"
#include "game/online/StaticClass.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

namespace {

void PlayClick() {
    if (AudioController* audio = AudioController::Ins())
        audio->PlaySound(SoundName::ButtonClick);
}

void ShowSwitch(bool on, const eng::Ref<eng::GameObject>& onIcon,
                const eng::Ref<eng::GameObject>& offIcon, const eng::Ref<eng::ui::Text>& text) {
    // Each widget is checked on its own, so a reference that gives null skips just that part of
    // the display.
    if (eng::GameObject* icon = onIcon.Get())
        icon->SetActive(on);
    if (eng::GameObject* icon = offIcon.Get())
        icon->SetActive(!on);
    if (eng::ui::Text* t = text.Get())
        t->text = std::string(on ? SettingController::kOn : SettingController::kOff);
}

// An optional button the layout left out gives null here and gets no listener, which lets Awake
// bind every row without asking which ones exist.
void OnClick(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
}

}  // namespace

void SettingController::Register(eng::ui::LayoutLoader& loader) {
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<SettingController>(std::string(kPanelClass));
}

void SettingController::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("CloseButton", CloseButton);
    binder.Bind("rateButton", rateButton);
    binder.Bind("soundButton", soundButton);
    binder.Bind("musicButton", musicButton);
    binder.Bind("soundOnIcon", soundOnIcon);
    binder.Bind("soundOffIcon", soundOffIcon);
    binder.Bind("musicOnIcon", musicOnIcon);
    binder.Bind("musicOffIcon", musicOffIcon);
    binder.Bind("soundText", soundText);
    binder.Bind("musicText", musicText);
    binder.BindOptional("touchModeButton", touchModeButton);
    binder.BindOptional("touchModeText", touchModeText);
    binder.BindOptional("layoutButton", layoutButton);
    binder.BindOptional("controlsButton", controlsButton);
}

void SettingController::Awake() {
    ShowSwitches();
    OnClick(soundButton, [this] { OnSoundClick(); });
    OnClick(musicButton, [this] { OnMusicClick(); });
    OnClick(rateButton, [this] { OnRateClick(); });
    OnClick(CloseButton, [this] { OnCloseClick(); });
    OnClick(touchModeButton, [this] { OnTouchModeClick(); });
    OnClick(layoutButton, [this] { OnLayoutClick(); });
    OnClick(controlsButton, [this] { OnControlsClick(); });
}

void SettingController::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // Cleared first, so an opening without the parameter does not inherit the panel of an earlier
    // opening.
    PrevPanel.clear();
    API::UI::ReadParam(parameters, 0, PrevPanel, "SettingPopup");
    ShowSwitches();
}

void SettingController::ShowSwitches() {
    AudioController::LoadSwitches(GetWorld().GetServices().prefs.get());
    // Only the value 1 counts as on. The click handlers use the same test, so what is shown and
    // what a press flips agree.
    ShowSound(AudioController::IsSoundOn == 1);
    ShowMusic(AudioController::IsMusicOn == 1);
    ShowTouchMode();
}

void SettingController::ShowTouchMode() {
    if (eng::ui::Text* t = touchModeText.Get())
        t->text = std::string(TouchControlsModeLabel(TouchSettings::Of(GetWorld()).Mode()));
}

void SettingController::OnTouchModeClick() {
    PlayClick();
    TouchSettings& touch = TouchSettings::Of(GetWorld());
    // Steps through three modes and wraps: 0 gives 1, 1 gives 2, and 2 gives (2 + 1) % 3 = 0. The
    // cast relies on the modes being numbered 0 to 2, so adding a mode means changing the divisor
    // too.
    touch.SetMode(static_cast<TouchControlsMode>((static_cast<int>(touch.Mode()) + 1) % 3));
    ShowTouchMode();
}

void SettingController::OnLayoutClick() {
    OpenPage(PanelNames::TOUCH_LAYOUT_POPUP);
}

void SettingController::OnControlsClick() {
    OpenPage(PanelNames::CONTROLS_POPUP);
}

void SettingController::OpenPage(std::string_view page) {
    PlayClick();
    // The callback runs after the closing animation, so it owns both strings: page is only a view,
    // and PrevPanel belongs to the popup being closed.
    ClosePopup([page = std::string(page), previous = PrevPanel] {
        UICanvasManager* manager = UICanvasManager::Ins();
        if (!manager) {
            eng::Log::Warning("SettingPopup: no panel manager to open '{}'", page);
            return;
        }
        // Passes this popup as the panel to come back to, then its own PrevPanel, which may be
        // empty, so the way back survives the detour.
        manager->OpenUI(page, {std::string(PanelNames::SETTING_POPUP), previous});
    });
}

void SettingController::ShowSound(bool on) {
    ShowSwitch(on, soundOnIcon, soundOffIcon, soundText);
}

void SettingController::ShowMusic(bool on) {
    ShowSwitch(on, musicOnIcon, musicOffIcon, musicText);
}

void SettingController::OnSoundClick() {
    // Read from the shared switch, not from the icons: 1 turns to off, any other value to on.
    const bool on = AudioController::IsSoundOn != 1;
    ShowSound(on);
    AudioController::SetSoundOn(GetWorld(), on);
    PlayClick();  // silent when the effects were just switched off
}

void SettingController::OnMusicClick() {
    const bool on = AudioController::IsMusicOn != 1;
    ShowMusic(on);
    AudioController::SetMusicOn(GetWorld(), on);
    PlayClick();
}

void SettingController::OnRateClick() {
    PlayClick();
    StaticClass::RateApp(GetWorld().GetServices().prefs.get());
}

void SettingController::OnCloseClick() {
    PlayClick();
    ClosePopup([previous = PrevPanel] {
        if (previous.empty())
            return;
        if (UICanvasManager* manager = UICanvasManager::Ins())
            manager->OpenUI(previous);
        else
            eng::Log::Warning("SettingPopup: no panel manager to reopen '{}'", previous);
    });
}
