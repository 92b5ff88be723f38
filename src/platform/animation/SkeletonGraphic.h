// SkeletonGraphic: the interface variant of SkeletonAnimation — a hero shown in menus, animated on
// real time so it keeps moving while the game is paused.
#pragma once

#include "platform/animation/SkeletonAnimation.h"

namespace eng {

class SkeletonGraphic : public SkeletonAnimation {
public:
    SkeletonGraphic() { UnscaledTime = true; }
};

}  // namespace eng
