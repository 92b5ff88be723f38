/*
 * Finds a fighter's sound player by casting its components to the interface, passing over those
 * being destroyed.
 */
#include "game/combat/FighterAudio.h"

#include "platform/engine/GameObject.h"

FighterAudio* FighterAudio::On(const eng::GameObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroying())
            continue;
        if (auto* audio = dynamic_cast<FighterAudio*>(component.get()))
            return audio;
    }
    return nullptr;
}

FighterAudio* FighterAudio::Of(eng::Component* component) {
    // A null component gives null.
    return dynamic_cast<FighterAudio*>(component);
}
