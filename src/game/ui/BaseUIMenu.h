// BaseUIMenu: the base of every panel — its layer, the name it was opened under, Init and Close.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "game/ui/BaseUIComp.h"
#include "game/ui/UILayer.h"

namespace API::UI {

// The ordered, mixed-type opening parameters of a panel; by convention [0] names the panel to
// reopen when this one is left.
using UIParams = std::vector<std::any>;

class BaseUIMenu : public BaseUIComp {
public:
    ::API::UI::UILayer UILayer = ::API::UI::UILayer::Menu;
    // Empty until the panel manager's first open of this panel has finished.
    std::string UIID;

    virtual void Init(const UIParams& parameters);
    // Hides the panel; the panel manager's open lists are left as they are.
    virtual void Close();
    virtual void OnBackClick() {}
};

}  // namespace API::UI
