/*
 * Checks that VirtualJoystick turns a horizontal drag into the "Horizontal" axis and moves its
 * knob along. The helpers send pointer events at offsets from the screen centre, where the base
 * lies, and the tests read the result from the world's shared input axes. Past the dead zone the
 * value grows linearly up to the edge of the travel: (|x| / 100 - 0.2) / 0.8, with the sign of x.
 */
#include <gtest/gtest.h>

#include "game/ui/VirtualJoystick.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/UiTestScene.h"

namespace {

using eng::Vector2;
using eng::ui::test::RectSetup;
using eng::ui::test::UiScene;

constexpr Vector2 kCentre{640, 360};

// A 200 × 200 base in the middle of a 1280 × 720 screen (travel 100 px, dead zone 20 px) with a
// 60 px knob.
class VirtualJoystickTest : public ::testing::Test {
protected:
    VirtualJoystickTest() {
        eng::GameObject& base =
            scene.AddImage("Base", nullptr, RectSetup{.size = {200, 200}}).gameObject();
        knob = &eng::ui::RectTransform::Of(
            scene.AddImage("Handle", &base, RectSetup{.size = {60, 60}}).gameObject());
        // The knob lies over the base; without raycasts on it, a press there lands on the base,
        // which carries the stick.
        knob->gameObject().GetComponent<eng::ui::Image>()->raycastTarget = false;
        stick = &base.AddComponent<VirtualJoystick>();
        stick->handle = knob;
    }

    float Axis() { return eng::Axes(scene.W()).GetAxis("Horizontal"); }
    void Down(float dx, int pointer = 0) {
        scene.Events().PointerDown(pointer, kCentre + Vector2{dx, 0});
    }
    void Move(Vector2 offset, int pointer = 0) {
        scene.Events().PointerMove(pointer, kCentre + offset);
    }
    // Sent at the centre wherever the finger was: letting go must count by itself, not by its
    // position.
    void Up(int pointer = 0) { scene.Events().PointerUp(pointer, kCentre); }

    UiScene scene;
    eng::ui::RectTransform* knob = nullptr;
    VirtualJoystick* stick = nullptr;
};

TEST_F(VirtualJoystickTest, DraggingSetsTheAxisOutsideTheDeadZoneAndReleasingZeroesIt) {
    Down(0);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(Axis(), 0);
    const struct {
        Vector2 offset;
        float axis;
    } path[] = {
        {{100, 0}, 1.0f},     // the edge of the travel
        {{60, 0}, 0.5f},      // (0.6 - 0.2) / 0.8
        {{15, 40}, 0.0f},     // inside the dead zone, whatever the height
        {{-19, 0}, 0.0f},     // just inside the dead zone on the other side
        {{-100, 0}, -1.0f},   // the other edge
        {{-300, 90}, -1.0f},  // outside the base the finger still drives it, clamped
    };
    for (const auto& step : path) {
        Move(step.offset);
        EXPECT_NEAR(Axis(), step.axis, 1e-5f) << step.offset.x << ", " << step.offset.y;
        EXPECT_NEAR(stick->Value(), step.axis, 1e-5f);
    }
    // The last step put the finger about 313 px out, at (-300, 90); the knob's distance is cut to
    // 100.
    EXPECT_NEAR(knob->anchoredPosition.Length(), 100, 1e-3f) << "the knob stays in its travel";

    Up();
    EXPECT_EQ(Axis(), 0);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(knob->anchoredPosition, (Vector2{0, 0}));
}

TEST_F(VirtualJoystickTest, APressOffCentreCountsAtOnce) {
    Down(80);
    // (0.8 - 0.2) / 0.8, without any move after the press.
    EXPECT_NEAR(Axis(), 0.75f, 1e-5f);
    EXPECT_EQ(knob->anchoredPosition, (Vector2{80, 0}));
}

TEST_F(VirtualJoystickTest, ACancelledOrHiddenStickLetsGo) {
    Down(0);
    Move({100, 0});
    scene.Events().CancelAll();  // the window lost focus
    EXPECT_EQ(Axis(), 0);

    Down(0);
    Move({-100, 0});
    stick->gameObject().SetActive(false);  // the panel closed
    EXPECT_EQ(Axis(), 0);
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(VirtualJoystickTest, OnlyTheFirstFingerDrivesIt) {
    Down(60, 1);
    EXPECT_NEAR(Axis(), 0.5f, 1e-5f);
    // The second finger presses, drags and lifts; none of it may change or end the hold of pointer
    // 1.
    Down(-60, 2);
    Move({-100, 0}, 2);
    Up(2);
    EXPECT_NEAR(Axis(), 0.5f, 1e-5f);
    Up(1);
    EXPECT_EQ(Axis(), 0);
}

TEST_F(VirtualJoystickTest, LeavesTheAxisAloneWhileNobodyTouchesIt) {
    eng::Axes(scene.W()).SetAxis("Horizontal", -1);  // a key held
    // An idle stick that wrote its zero on each frame would wipe out the key's -1 here.
    scene.Tw().StepFrames(3);
    EXPECT_EQ(Axis(), -1);
    Down(100);
    EXPECT_EQ(Axis(), 1) << "the finger takes over";
}

}  // namespace
