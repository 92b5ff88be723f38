/*
 * Reaches transform and world through the owner, so both need an attached component.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace eng {

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::GetWorld() const {
    return gameObject_->GetWorld();
}

}  // namespace eng
