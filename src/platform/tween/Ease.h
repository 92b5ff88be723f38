// Easing curves for tweens: the standard named curves plus curves given as keys or a function.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// Named curves map progress 0..1 to 0..1; the Back curves overshoot (by the usual 1.70158).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
};

// The value of a named curve at progress t (t is clamped to 0..1; the result may leave 0..1).
float EvaluateEase(Ease ease, float t);

// A curve drawn by (time, value) keys with straight lines between them, as an artist would key a
// fade. Times are sorted on construction; before the first key it holds the first value, after the
// last key the last value. An empty curve reads as Linear.
class EaseCurve {
public:
    EaseCurve() = default;
    EaseCurve(std::vector<std::pair<float, float>> keys);  // NOLINT: a curve reads as its keys
    EaseCurve(std::initializer_list<std::pair<float, float>> keys)
        : EaseCurve(std::vector<std::pair<float, float>>(keys)) {}

    float Evaluate(float t) const;
    const std::vector<std::pair<float, float>>& Keys() const { return keys_; }

private:
    std::vector<std::pair<float, float>> keys_;
};

// Whatever a tween eases by: a named curve, keys, or any function of progress 0..1.
class EaseFunction {
public:
    EaseFunction() = default;
    EaseFunction(Ease ease) : ease_(ease) {}  // NOLINT: SetEase(Ease::OutBack)
    EaseFunction(EaseCurve curve);            // NOLINT
    // Any callable of progress, e.g. a lambda.
    template <class F>
    requires(std::is_invocable_r_v<float, F&, float> &&
             !std::is_same_v<std::remove_cvref_t<F>, EaseFunction>) EaseFunction(F fn)
        : custom_(std::move(fn)) {}  // NOLINT

    float operator()(float t) const { return custom_ ? custom_(t) : EvaluateEase(ease_, t); }
    bool IsLinear() const { return !custom_ && ease_ == Ease::Linear; }

private:
    Ease ease_ = Ease::Linear;
    std::function<float(float)> custom_;
};

}  // namespace eng
