// BaseUIComp: an interface component with no state of its own; base of every panel.
#pragma once

#include "platform/engine/Behaviour.h"

namespace API::UI {

class BaseUIComp : public eng::Behaviour {};

}  // namespace API::UI
