// FighterAudio: a fighter's own sound player — plays and stops its combat sounds by name.
#pragma once

#include "game/audio/SoundName.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

// An interface a component on the fighter's object implements (the AudioController of the
// fighter, a recording fake in tests). The fighter finds it on its own object, so it is owned by
// that object like any component. Unknown or silent sounds are the implementer's business: the
// calls never fail.
class FighterAudio {
public:
    virtual ~FighterAudio() = default;

    // A one-shot effect.
    virtual void PlaySound(SoundName sound) = 0;
    virtual void PlaySound(SoundName sound, bool loop) = 0;
    virtual void StopSound(SoundName sound) = 0;

    // The first component of `object` that implements FighterAudio, or null.
    static FighterAudio* On(const eng::GameObject& object);
    // `component` as a FighterAudio, or null.
    static FighterAudio* Of(eng::Component* component);

protected:
    FighterAudio() = default;
    FighterAudio(const FighterAudio&) = default;
    FighterAudio& operator=(const FighterAudio&) = default;
};
