// A test world with its tween service and a plain float to tween.
#pragma once

#include <gtest/gtest.h>

#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

struct TweenFixture : ::testing::Test {
    TestWorld tw;
    eng::TweenService& tweens = eng::Tweens(tw.World());
    float value = 0;

    eng::Tween Value(float end, float duration) {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                                duration);
    }
    // Frames of the fixed 60 Hz step that have run.
    long long Frame() { return tw.Time().FrameCount(); }
};
