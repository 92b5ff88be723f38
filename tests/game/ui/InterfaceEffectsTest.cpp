// The interface effects: screen fit, press scaling, pulses, the warning bounce and light sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ui/AutoScale.h"
#include "game/ui/ButtonLightEffect.h"
#include "game/ui/ButtonScale.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/WarningAnim.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

namespace {

// ScaleFor compares the screen's aspect ratio with the 1280 by 720 design. At 2400x1080 that gives
// (1280/720) / (2400/1080) = 1.778 / 2.222 = 0.8. Smaller answers only for the wider screen, so
// 1024x768 gives no value there, while All also scales the narrower one, to 0.75 / 0.5625 = 1.333.
// A screen with the design's own shape, or with zero width, also yields no value.
TEST(AutoScale, FitsScreensWiderThanTheDesign) {
    struct Case {
        float w, h;
        AutoScale::ScaleType type;
        std::optional<float> scale;
    };
    const Case cases[] = {
        {2400, 1080, AutoScale::ScaleType::Smaller, 0.8f},
        {2400, 1080, AutoScale::ScaleType::All, 0.8f},
        {1280, 720, AutoScale::ScaleType::Smaller, std::nullopt},
        {1024, 768, AutoScale::ScaleType::Smaller, std::nullopt},
        {1024, 768, AutoScale::ScaleType::All, (768.0f / 1024) / (720.0f / 1280)},
        {0, 720, AutoScale::ScaleType::All, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto s = AutoScale::ScaleFor(c.w, c.h, c.type, {});
        // This must be an ASSERT: the dereference of c.scale below is guarded only by s, so both
        // have to be known to agree on having a value.
        ASSERT_EQ(s.has_value(), c.scale.has_value()) << c.w << "x" << c.h;
        if (s) {
            EXPECT_NEAR(*s, *c.scale, 1e-5) << c.w << "x" << c.h;
        }
    }
    TestWorld tw;
    // The screen size has to be set before the object is made. No frame is stepped before the
    // check, so the component must already have applied its scale when Instantiate returns.
    eng::ui::UISystem::Of(tw.World()).SetScreenSize({2400, 1080});
    eng::GameObject& o = tw.World().Instantiate(
        [](eng::GameObject& go) {
            go.AddComponent<AutoScale>().Type = AutoScale::ScaleType::Smaller;
        },
        "fit");
    EXPECT_NEAR(o.transform().localScale.x, 0.8f, 1e-5);
}

// Gives each test a fresh world with a canvas of the design size, 1280 by 720, whose centre is
// therefore (640, 360). Tests that need touchable or movable elements build them with Element.
struct EffectsFixture : ::testing::Test {
    TestWorld tw;
    eng::GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = &tw.World().CreateGameObject("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        canvas->AddComponent<eng::ui::RectTransform>().sizeDelta = {1280, 720};
    }
    // Hangs the element from the canvas unless a parent is given. No position is set, so a test
    // that cares where the element sits relies on the RectTransform's default placement.
    eng::GameObject& Element(const char* name, eng::Vector2 size,
                             eng::GameObject* parent = nullptr) {
        eng::GameObject& o =
            tw.World().CreateGameObject(name, &(parent ? *parent : *canvas).transform());
        o.AddComponent<eng::ui::RectTransform>().sizeDelta = size;
        o.AddComponent<eng::ui::Image>();
        return o;
    }
};

// Follows pointer 0 through two ways of ending a press, sliding off and lifting in place, and then
// through a press on a disabled button. The scale is read straight after each event with no frame
// stepped, so the feedback has to be immediate and not a tween.
TEST_F(EffectsFixture, APressedButtonGrowsAndComesBackWhenTheFingerLeavesOrLifts) {
    eng::GameObject& b = Element("button", {200, 100});
    b.AddComponent<eng::ui::Button>();
    // Called after the Button exists, because it attaches ButtonScale to the buttons it finds
    // under the canvas at that moment.
    ButtonScale::AddToControls(*canvas);
    ASSERT_NE(b.GetComponent<ButtonScale>(), nullptr) << "every button gets press feedback";
    auto& events = eng::ui::UISystem::Of(tw.World()).Events();
    // The 200 by 100 button covers x 540 to 740 and y 310 to 410 around the centre, so (10, 10) is
    // well clear of it.
    const eng::Vector2 centre{640, 360}, outside{10, 10};
    events.PointerDown(0, centre);
    EXPECT_FLOAT_EQ(b.transform().localScale.x, 1.1f);
    events.PointerMove(0, outside);  // slides off: pointer exit
    EXPECT_FLOAT_EQ(b.transform().localScale.x, 1.0f);
    // Ends the first press even though the finger is already off the button, so that pointer 0 can
    // start a new one on the next line.
    events.PointerUp(0, outside);
    events.PointerDown(0, centre);
    events.PointerUp(0, centre);
    EXPECT_FLOAT_EQ(b.transform().localScale.x, 1.0f);

    // Set after ButtonScale was attached, so the effect must look at the flag at the time of the
    // press and not remember it from set-up.
    b.GetComponent<eng::ui::Button>()->interactable = false;
    events.PointerDown(0, centre);
    EXPECT_FLOAT_EQ(b.transform().localScale.x, 1.0f) << "a greyed-out button looks unpressable";
    events.PointerUp(0, centre);
}

// Samples the scale every half second: 1.2 at 0.5 s, 1.0 at 1.0 s and 1.2 again at 1.5 s, so one
// full pulse takes a second. The third sample is the one that tells a loop from a single swell.
TEST_F(EffectsFixture, APulseSwellsToItsTargetAndBack) {
    eng::GameObject& o = tw.World().Instantiate(
        [&](eng::GameObject& go) {
            go.AddComponent<eng::ui::RectTransform>();
            go.AddComponent<ScaleAnim>();
        },
        "pulse", &canvas->transform());
    eng::Tweens(tw.World());
    tw.Step(0.5);
    EXPECT_NEAR(o.transform().localScale.x, 1.2f, 0.02f);
    tw.Step(0.5);
    EXPECT_NEAR(o.transform().localScale.x, 1.0f, 0.02f);
    tw.Step(0.5);
    EXPECT_NEAR(o.transform().localScale.x, 1.2f, 0.02f) << "it goes on for ever";
}

TEST_F(EffectsFixture, AWarningBouncesUpAndBackWithoutDrifting) {
    eng::GameObject& o = tw.World().Instantiate(
        [&](eng::GameObject& go) {
            // The resting position is set before WarningAnim is added. An x and y other than zero
            // make sure the bounce is measured from where the element was placed and not from the
            // origin.
            go.AddComponent<eng::ui::RectTransform>().anchoredPosition = {5, 20};
            go.AddComponent<WarningAnim>();
        },
        "dot", &canvas->transform());
    eng::Tweens(tw.World());
    auto* rect = o.GetComponent<eng::ui::RectTransform>();
    tw.StepFrames(1);
    EXPECT_NEAR(o.transform().localScale.x, 2.0f, 0.1f) << "rests squashed";
    // The starting values lie outside the expected range on the side that the first sample will
    // replace, so the results come only from sampled frames.
    float top = 0, lowest = 1e9f, minScale = 9;
    for (int f = 0; f < 60; ++f) {
        tw.StepFrames(1);
        top = std::max(top, rect->anchoredPosition.y);
        lowest = std::min(lowest, rect->anchoredPosition.y);
        minScale = std::min(minScale, o.transform().localScale.x);
    }
    // The rest height is 20 and the expected top is 30, so the bounce travels 10 units. The 1.5
    // margin leaves room for the overshoot and for the peak falling between two frames.
    EXPECT_NEAR(top, 30, 1.5f) << "up by MoveDistance (the out-back ease overshoots a little)";
    EXPECT_NEAR(lowest, 20, 1.5f);
    EXPECT_NEAR(minScale, 1.0f, 0.05f) << "swells to the target scale at the top";
    // Remembers where in the bounce the animation stands after the sampling. The 300 frames that
    // follow must hold a whole number of bounces for the two heights to be comparable. A small
    // error added per bounce would then show up against the 0.05 tolerance.
    const float phase = rect->anchoredPosition.y;
    tw.StepFrames(60 * 5);
    EXPECT_NEAR(rect->anchoredPosition.y, phase, 0.05f) << "whole bounces later it has not drifted";
    EXPECT_NEAR(rect->anchoredPosition.x, 5, 1e-4);
}

TEST_F(EffectsFixture, APairSweepCrossesBothLightsAndEndsWhenTheFirstArrives) {
    eng::GameObject& button = Element("button", {300, 100});
    eng::GameObject& a = Element("a", {20, 100}, &button);
    eng::GameObject& b = Element("b", {20, 100}, &button);
    eng::Tweens(tw.World());
    ButtonLightEffect* effect = nullptr;
    tw.World().Instantiate(
        [&](eng::GameObject& go) {
            effect = &go.AddComponent<ButtonLightEffect>();
            effect->EffectType = ButtonLightEffect::ButtonLightEffectType::pair;
            effect->Pair1Image = a.GetComponent<eng::ui::RectTransform>();
            effect->Pair2Image = b.GetComponent<eng::ui::RectTransform>();
            // With no random wait before the start, three frames are enough to see the lights
            // appear.
            effect->TimeDelayStartMax = 0;
            // These flags go with the two positions set below, which make the ends of the sweep 0
            // and 300, matching the button's width.
            effect->hasLeft = effect->hasRight = true;
            effect->LeftPosition = 0;
            effect->RightPosition = 300;
        },
        "sweep", &button.transform());
    EXPECT_FALSE(a.ActiveSelf()) << "the lights hide until they move";
    tw.StepFrames(3);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    tw.Step(0.5);
    const float ax = a.GetComponent<eng::ui::RectTransform>()->anchoredPosition.x;
    const float bx = b.GetComponent<eng::ui::RectTransform>()->anchoredPosition.x;
    // Mirrored movement between 0 and 300 keeps the sum of the two positions at 300 at any moment,
    // so this holds without knowing the exact progress or easing.
    EXPECT_NEAR(ax + bx, 300, 10) << "they cross, one each way";
    EXPECT_GT(ax, 100);
    EXPECT_LT(bx, 200);
    // Three frames plus 1.1 s have now passed, long enough for one sweep to finish but not for a
    // second, so the count has to be exactly 1.
    tw.Step(0.6);
    EXPECT_EQ(effect->Sweeps(), 1) << "one sweep lasts TimeMove";
    EXPECT_FALSE(a.ActiveSelf());
    effect->StopEffect();
    // Three seconds would be enough for further sweeps if the loop were still alive, so an
    // unchanged count shows that StopEffect really ended it.
    tw.Step(3);
    EXPECT_EQ(effect->Sweeps(), 1);
    EXPECT_FALSE(effect->IsLooping());
}

}  // namespace
