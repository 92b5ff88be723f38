/*
 * Plays camera shakes as a summed view offset. Shaking by name looks up a registered preset, while
 * shaking by value checks the preset first; both hand over to Begin, which queues a shake with its
 * own copy of the settings. LateUpdate then ages the queued shakes, adds up their offsets and
 * passes the total to the camera through Apply. StopShaking empties the queue and applies a zero
 * offset at once.
 */
#include "platform/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace eng {

CameraShake::CameraShake() {
    // Short and sharp for a landed hit, a low rumble while a skill charges, a heavy jolt when one
    // lands.
    RegisterPreset("LastHit", {0.15f, {0.15f, 0.12f}, 30, 1});
    RegisterPreset("SmallExplosion", {0.4f, {0.1f, 0.1f}, 25, 0.5f});
    RegisterPreset("LargeExplosion", {0.5f, {0.45f, 0.35f}, 22, 1.5f});
}

// Both values end up as divisors in LateUpdate, so zero must not get through. The isfinite tests
// also turn away NaN and infinity.
bool CameraShake::Valid(const ShakePreset& p) {
    return std::isfinite(p.duration) && p.duration > 0 && std::isfinite(p.frequency) &&
           p.frequency > 0;
}

bool CameraShake::RegisterPreset(std::string name, ShakePreset preset) {
    if (!Valid(preset)) {
        Log::Error("CameraShake: preset '{}' refused: duration and frequency must be above 0",
                   name);
        return false;
    }
    // Running shakes hold a copy of their preset, so replacing one here leaves them as they are.
    presets_[std::move(name)] = preset;
    return true;
}

const ShakePreset* CameraShake::FindPreset(std::string_view name) const {
    const auto it = presets_.find(name);
    return it == presets_.end() ? nullptr : &it->second;
}

bool CameraShake::Shake(std::string_view presetName) {
    const ShakePreset* p = FindPreset(presetName);
    if (!p) {
        Log::Warning("CameraShake: no shake preset named '{}'", presetName);
        return false;
    }
    Begin(std::string(presetName), *p);
    return true;
}

bool CameraShake::Shake(const ShakePreset& preset) {
    if (!Valid(preset)) {
        Log::Error("CameraShake: shake refused: duration and frequency must be above 0");
        return false;
    }
    Begin({}, preset);
    return true;
}

// A named shake replaces the running one of that name, so repeated hits restart it instead of
// piling up. Unnamed shakes skip the search and add up.
void CameraShake::Begin(std::string name, const ShakePreset& preset) {
    if (!name.empty()) {
        const auto it = std::find_if(active_.begin(), active_.end(),
                                     [&](const Active& a) { return a.name == name; });
        if (it != active_.end())
            active_.erase(it);
    }
    Active a;
    a.name = std::move(name);
    a.preset = preset;
    a.to = NextPoint(preset.strength);  // from the rest position, so it starts without a jump
    active_.push_back(std::move(a));
}

Vector2 CameraShake::NextPoint(Vector2 strength) {
    const float x = rng_.Range(-1.0f, 1.0f);
    const float y = rng_.Range(-1.0f, 1.0f);
    return {x * strength.x, y * strength.y};
}

void CameraShake::StopShaking() {
    active_.clear();
    offset_ = {};
    Apply();
}

void CameraShake::LateUpdate() {
    if (active_.empty())
        return;
    const float dt = useUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime();
    Vector2 sum;
    for (std::size_t i = 0; i < active_.size();) {
        Active& a = active_[i];
        a.time += dt;
        if (a.time >= a.preset.duration) {
            // The next shake slides into slot i, so the loop continues without advancing. Leaving
            // here also keeps the base of the power below above zero.
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float step = 1 / a.preset.frequency;
        a.stepTime += dt;
        // A long frame may pass several points. At frequency 25 a step is 0.04 s, so a stepTime of
        // 0.05 draws one new point and leaves 0.01, a quarter of the way to it.
        while (a.stepTime >= step) {
            a.stepTime -= step;
            a.from = a.to;
            a.to = NextPoint(a.preset.strength);
        }
        const float f = a.stepTime / step;
        // With duration 0.4 and decay 0.5, the fade at 0.3 s is 0.25^0.5 = 0.5.
        const float fade = std::pow(1 - a.time / a.preset.duration, a.preset.decay);
        sum += (a.from + (a.to - a.from) * f) * fade;
        ++i;
    }
    // The frame that drops the last shake still applies zero, which puts the view back; later
    // frames return at the top.
    offset_ = active_.empty() ? Vector2{} : sum;
    Apply();
}

void CameraShake::Apply() {
    if (gameObject().IsDestroying())
        return;
    Camera* cam = gameObject().GetComponent<Camera>();
    if (cam) {
        cam->SetViewOffset(offset_);
    } else if (!warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Error("CameraShake: no Camera on '{}'; nothing to shake", gameObject().name);
    }
}

}  // namespace eng
