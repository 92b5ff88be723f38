// UILayer: the three panel layers, in drawing order (a later layer is drawn above).
#pragma once

namespace API::UI {

enum class UILayer { Menu = 0, Popup = 1, Top = 2 };

}  // namespace API::UI
