// BaseUIMenu: the base of every panel — its layer, the name it was opened under, Init and Close.
#pragma once

#include <string>

#include "game/ui/BaseUIComp.h"
#include "game/ui/UILayer.h"
#include "game/ui/UIParams.h"
#include "platform/ui/LayoutBinder.h"

namespace API::UI {

// A panel is the component on the root of its layout (docs/ui-layout-format.md). BindLayout runs
// while the layout is built, before anything wakes; a panel class with fields of its own
// overrides it and calls its base first.
class BaseUIMenu : public BaseUIComp, public eng::ui::LayoutBindable {
public:
    ::API::UI::UILayer UILayer = ::API::UI::UILayer::Menu;
    // Empty until the panel manager's first open of this panel has finished.
    std::string UIID;

    // The opening parameters; the base ignores them.
    virtual void Init(const UIParams& parameters);
    // Hides the panel; the panel manager's open lists are left as they are.
    virtual void Close();
    // Nothing calls it: navigation back is each panel's own back or close button.
    virtual void OnBackClick() {}

    // Takes the layout's layer as UILayer.
    void BindLayout(eng::ui::LayoutBinder& binder) override;
};

}  // namespace API::UI
