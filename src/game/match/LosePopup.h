// LosePopup: "GamePlay/LosePopup" — a lost match offers a replay (not after the first battle) or
// the way home, and pays nothing.
#pragma once

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class LayoutLoader;
}  // namespace eng::ui

class LosePopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "LosePopup";

    eng::Ref<eng::ui::Button> backToHomeButton;
    eng::Ref<eng::ui::Button> replayButton;

    static void Register(eng::ui::LayoutLoader& loader);
    // Every opening sets the buttons' visibility for the mode.
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
};
