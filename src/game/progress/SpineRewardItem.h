// SpineRewardItem: one slot label on the lucky wheel — the reward's icon and amount.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// The label stays upright while the wheel turns under it, so its amount always reads level.
//
// Layout component "SpineRewardItem": "mainIcon" (Image), "quantitiesText" (Text).
class SpineRewardItem : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    eng::Ref<eng::ui::Image> mainIcon;
    eng::Ref<eng::ui::Text> quantitiesText;

    void SetUp(const std::string& iconSprite, int quantities);
    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Start() override { Level(); }
    void LateUpdate() override { Level(); }

private:
    void Level();
};
