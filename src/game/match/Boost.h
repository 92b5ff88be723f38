// Boost: one pre-fight boost button of the versus or survival popup — bought by a rewarded video,
// good for the next match of its mode, shown ticked while it waits there.
#pragma once

#include "game/match/BoostType.h"
#include "game/match/GamePlayMode.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
}

// A layout component ("Boost": "boostType" Health / Attack / Sayan, "gameMode" Versus or
// Survival, "doneTick" an element), on an element that carries the Button. Each time it is shown
// it reads GameManager's field for its kind and mode; modes other than Versus and Survival leave
// it as it is. Main loop only.
class Boost : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    static constexpr const char* kComponentType = "Boost";

    eng::Ref<eng::ui::Button> boostButton;
    eng::Ref<eng::GameObject> doneTick;
    BoostType boostType = BoostType::Health;
    GamePlayMode gameMode = GamePlayMode::Versus;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Refresh();
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    void ShowBought(bool bought);
};
