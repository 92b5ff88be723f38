// SpriteRenderer: a world-space sprite drawn at its object's transform (backdrops, props).
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"

namespace eng {

// Data only: the renderer draws it centred on the object's world position, sized by the
// sprite's own world size times the transform's lossy scale, while active and enabled. An empty
// or unknown sprite id draws nothing.
class SpriteRenderer : public Behaviour {
public:
    std::string spriteId;
    Color color;           // tint; white leaves the sprite as it is
    int sortingOrder = 0;  // lower draws first (further back)
};

}  // namespace eng
