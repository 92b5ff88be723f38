/*
 * Shows a named light image and pulses its alpha. Play picks the sprite, restarts the clock and
 * activates the object; Update advances elapsed_ and derives the alpha from it until Stop, or the
 * end of a single pulse, hides the object. An empty current_ marks the idle state, in which Update
 * does nothing.
 */
#include "game/ui/SuperSayanLight.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

void SuperSayanLight::Play(std::string_view animation, bool loop) {
    auto* image = gameObject().GetComponent<eng::ui::Image>();
    if (!image) {
        eng::Log::Warning("SuperSayanLight on '{}': no Image to show '{}' on", gameObject().name,
                          animation);
        return;
    }
    // The name is copied into a new string first, so the view may point into current_ itself.
    current_ = std::string(animation);
    loop_ = loop;
    elapsed_ = 0;
    image->sprite = spritePrefix + current_;
    SetAlpha(1);
    gameObject().SetActive(true);
}

void SuperSayanLight::Stop() {
    current_.clear();
    loop_ = false;
    gameObject().SetActive(false);
}

void SuperSayanLight::Update() {
    if (current_.empty() || period <= 0)
        return;
    elapsed_ += GetTime().UnscaledDeltaTime();
    if (!loop_ && elapsed_ >= period) {
        Stop();
        return;
    }
    // 1 → minAlpha → 1 over one period.
    const float phase = std::fmod(elapsed_, period) / period;
    // With minAlpha 0.45 the alpha is 1 at phase 0, 0.725 at phase 0.25 and 0.45 at phase 0.5.
    const float wave = 0.5f + 0.5f * std::cos(phase * 2 * 3.14159265f);
    SetAlpha(minAlpha + (1 - minAlpha) * wave);
}

void SuperSayanLight::SetAlpha(float alpha) {
    if (auto* image = gameObject().GetComponent<eng::ui::Image>())
        image->color.a = alpha;
}

void SuperSayanLight::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.WarnUnknownFields({"spritePrefix", "period", "minAlpha"});
    eng::RecordReader& r = binder.Fields();
    r.Optional("spritePrefix", spritePrefix, spritePrefix);
    r.Optional("period", period, period);
    r.Optional("minAlpha", minAlpha, minAlpha);
}
