/*
 * Turns tween progress into an eased value, by formula for a named curve or by straight-line
 * interpolation between sorted keys. An EaseFunction made from keys wraps the curve in a callable,
 * so its evaluation bypasses EvaluateEase.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = 3.14159265358979f;

}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63: at t = 0.5 it gives 0.25 *
            // (1.35079 - 1.70158), about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            const float u = 2 * t;
            if (u < 1)
                return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            const float v = u - 2;
            return 0.5f * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2);
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
    }
    return t;
}

EaseCurve::EaseCurve(std::vector<std::pair<float, float>> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, which lets two of them make a
    // step: with (0,0), (0.5,0), (0.5,1), (1,1), Evaluate(0.5) gives 1.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

float EaseCurve::Evaluate(float t) const {
    if (keys_.empty())
        return std::clamp(t, 0.0f, 1.0f);
    if (t <= keys_.front().first)
        return keys_.front().second;
    if (t >= keys_.back().first)
        return keys_.back().second;
    // With t strictly between the first and last times, next is neither begin() nor end(), so next
    // - 1 is a valid key. This depends on both early returns above and on the sorted order.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float v, const auto& k) { return v < k.first; });
    const auto prev = next - 1;
    const float span = next->first - prev->first;
    const float f = span > 0 ? (t - prev->first) / span : 1.0f;
    return prev->second + (next->second - prev->second) * f;
}

EaseFunction::EaseFunction(EaseCurve curve)
    : custom_([c = std::move(curve)](float t) { return c.Evaluate(t); }) {}

}  // namespace eng
