// GamePlayBackground: picks the stage's backdrop at random and sizes it to the screen shape.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/sprite/SpriteRenderer.h"

// On the backdrop object with its SpriteRenderer (taken from the object when it wakes unless a
// template set one). Before the fight's first frame it shows one of `backGround`, drawn with
// eng::Random, and grows the backdrop for screens taller than 16:9. The camera's aspect comes
// from GameManager::camera; without a camera the scale is left alone (logged).
class GamePlayBackground : public eng::Behaviour {
public:
    eng::Ref<eng::SpriteRenderer> gameBackground;
    std::vector<std::string> backGround;  // sprite ids; empty keeps the renderer's sprite

    // What the backdrop's x and y scale are multiplied by on a screen of that aspect: 16:9 over
    // the aspect. Backdrop art is drawn wider than the widest view so a wide screen (factor
    // below 1) still shows no edge.
    static float ScaleFactor(float aspect);

protected:
    void Awake() override;
    void Start() override;
};
