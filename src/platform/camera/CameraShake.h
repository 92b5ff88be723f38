// CameraShake: named shake presets played as a view offset on the Camera of the same object.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/random/Random.h"

namespace eng {

class Camera;

struct ShakePreset {
    float duration = 0.3f;         // seconds
    Vector2 strength{0.2f, 0.2f};  // largest offset on each axis, world units
    float frequency = 25;          // new shake points per second (how busy the shake looks)
    float decay = 1;               // strength × (1 − t / duration)^decay; 0 holds it to the end
};

// The offset goes to Camera::SetViewOffset, never to the transform, so following and camera
// tweens keep their base position and the camera is exactly back on it when shaking ends. Runs
// in LateUpdate by game time (set useUnscaledTime for real time). Draws come from a generator
// of its own, so shakes are repeatable (SetSeed) and never move the match's random sequence.
// Shaking by a preset that is already shaking restarts it; different presets add up.
//
// Constructed with the game's presets: "LastHit" (a hit lands), "SmallExplosion" (a skill charges
// up, the super form starts), "LargeExplosion" (a skill lands).
class CameraShake : public Behaviour {
public:
    static constexpr std::uint64_t kDefaultSeed = 0xC1A5u;

    CameraShake();

    bool useUnscaledTime = false;

    // Replaces a preset of the same name. Refused (logged, false) when duration or frequency is
    // not above 0.
    bool RegisterPreset(std::string name, ShakePreset preset);
    // Null when there is none of that name.
    const ShakePreset* FindPreset(std::string_view name) const;

    // An unknown name is a logged warning and shakes nothing (false).
    bool Shake(std::string_view presetName);
    // An unnamed shake; refused like RegisterPreset.
    bool Shake(const ShakePreset& preset);
    // Ends every shake at once; the view offset is zero from then on.
    void StopShaking();
    bool IsShaking() const { return !active_.empty(); }
    Vector2 Offset() const { return offset_; }

    void SetSeed(std::uint64_t seed) { rng_.InitState(seed); }

protected:
    void LateUpdate() override;
    void OnDisable() override { StopShaking(); }

private:
    struct Active {
        std::string name;
        ShakePreset preset;
        float time = 0;
        float stepTime = 0;
        Vector2 from, to;
    };

    static bool Valid(const ShakePreset& p);
    Vector2 NextPoint(Vector2 strength);
    void Begin(std::string name, const ShakePreset& preset);
    void Apply();

    std::map<std::string, ShakePreset, std::less<>> presets_;
    std::vector<Active> active_;
    RandomGenerator rng_{kDefaultSeed};
    Vector2 offset_;
    bool warnedNoCamera_ = false;
};

}  // namespace eng
