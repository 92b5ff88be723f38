/*
 * Sends pointer downs, moves and ups through the event system and checks which element takes them
 * and when a press becomes a click. Button callbacks only raise counters, so most checks compare
 * counts after a tap or a hand-written sequence. The first fixture covers stacking, blocking,
 * disabling and hiding with two overlapping buttons. The second uses a held pad and a button to
 * show that each pointer id has its own press. Downs are paired with ups even when nothing was
 * hit, so that no press leaks into the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"

namespace eng::ui {
namespace {

using test::At;
using test::Stretched;
using test::UiScene;

// Two overlapping buttons on a 1280 x 720 canvas: `back` (100..300) and, later in sibling
// order, `front` (200..400), both 100..200 high.
class PointerFixture : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the scene and both counters have to stay
    // declared above the buttons that use them. `back` being made before `front` also sets the
    // sibling order the tests rely on.
    PointerFixture()
        : back(scene.AddButton("back", nullptr, At({100, 100, 200, 100}), &backClicks)),
          front(scene.AddButton("front", nullptr, At({200, 100, 200, 100}), &frontClicks)) {}

    UiScene scene;
    int backClicks = 0, frontClicks = 0;
    Button& back;
    Button& front;
};

TEST_F(PointerFixture, TheTopmostElementTakesTheClick) {
    scene.Tap({250, 150});  // where both overlap
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    scene.Tap({150, 150});
    EXPECT_EQ(backClicks, 1);

    // As first sibling `front` is drawn first and so lies underneath, and the same point now
    // reaches `back`.
    front.transform().SetAsFirstSibling();
    scene.Tap({250, 150});
    EXPECT_EQ(backClicks, 2) << "sibling order is draw order is hit order";

    EXPECT_FALSE(scene.Events().PointerDown(1, {900, 600})) << "nothing there";
    scene.Events().PointerUp(1, {900, 600});
}

// The overlay's button covers the whole canvas. On equal sort order the canvas added later wins;
// raising the main canvas to 1 overrides that.
TEST_F(PointerFixture, LaterCanvasesAndHigherSortOrdersAreOnTop) {
    Canvas& overlay = scene.AddCanvas("Overlay");
    int overlayClicks = 0;
    scene.AddButton("overlayButton", &overlay.gameObject(), At({0, 0, 1280, 720}), &overlayClicks);
    scene.Tap({250, 150});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(frontClicks, 0);

    scene.MainCanvas().sortOrder = 1;
    scene.Tap({250, 150});
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerFixture, ATransparentBlockerSwallowsWhatIsBelow) {
    Image& blocker = scene.AddImage("blocker", nullptr, Stretched());
    // Hits depend on the raycast flag and not on what is visible, so an image with alpha 0 still
    // blocks.
    blocker.color.a = 0;
    EXPECT_TRUE(scene.Events().PointerDown(0, {250, 150})) << "the UI took it, blocker included";
    scene.Events().PointerUp(0, {250, 150});
    EXPECT_EQ(frontClicks + backClicks, 0);

    blocker.raycastTarget = false;
    scene.Tap({250, 150});
    EXPECT_EQ(frontClicks, 1) << "a non-target image lets pointers through";
}

TEST_F(PointerFixture, ANonInteractableButtonSwallowsThePressButNeverClicks) {
    front.interactable = false;
    scene.Tap({250, 150});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 0) << "the press does not fall through to the button beneath";

    front.interactable = true;
    // The press starts while the button is enabled, so checking the flag only on the way down
    // would still let this click through.
    scene.Events().PointerDown(0, {250, 150});
    front.interactable = false;
    scene.Events().PointerUp(0, {250, 150});
    EXPECT_EQ(frontClicks, 0) << "disabled while held: no click on release";
}

// The inner button covers the same area as `front` and lies above it. The two group flags differ
// in what happens to `front`: a non-interactable group still absorbs the tap, while one that
// doesn't block raycasts lets it through.
TEST_F(PointerFixture, CanvasGroupsCanDisableOrPassThroughASubtree) {
    GameObject& group = scene.Add("group", nullptr, Stretched());
    int inner = 0;
    scene.AddButton("inner", &group, At({200, 100, 200, 100}), &inner);
    CanvasGroup& g = group.AddComponent<CanvasGroup>();

    g.interactable = false;
    scene.Tap({250, 150});
    EXPECT_EQ(inner + frontClicks, 0) << "non-interactable still blocks";

    // Restored first, so that the second half tests the raycast flag alone.
    g.interactable = true;
    g.blocksRaycasts = false;
    scene.Tap({250, 150});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(frontClicks, 1) << "the group is invisible to pointers";
}

// The release is matched to the pressed element, not to the position: coming back at (390, 190)
// counts although the press was at (350, 150).
TEST_F(PointerFixture, AClickNeedsDownAndUpOnTheSameElement) {
    scene.Events().PointerDown(0, {350, 150});  // front only
    scene.Events().PointerUp(0, {150, 150});    // back only
    EXPECT_EQ(frontClicks + backClicks, 0);

    // Leaving and coming back before the release still clicks; the press looks up meanwhile.
    scene.Events().PointerDown(0, {350, 150});
    EXPECT_TRUE(front.IsPressed());
    scene.Events().PointerMove(0, {900, 600});
    EXPECT_FALSE(front.IsPressed());
    scene.Events().PointerMove(0, {390, 190});
    EXPECT_TRUE(front.IsPressed());
    scene.Events().PointerUp(0, {390, 190});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_FALSE(front.IsPressed());
}

TEST_F(PointerFixture, LabelsAndIconsBelowAButtonClickIt) {
    // The label and the icon are separate raycast targets, but neither handles clicks, so both
    // lead up to their parent button. Down and up hit different children here, and the click has
    // to compare the button they lead to.
    Text& label = scene.Add("label", &front.gameObject(), Stretched()).AddComponent<Text>();
    label.text = "GO";
    label.raycastTarget = true;
    scene.AddImage("icon", &front.gameObject(), At({150, 50, 40, 40}));
    scene.Events().PointerDown(0, {210, 110});  // on the label
    scene.Events().PointerUp(0, {370, 170});    // on the icon
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerFixture, AnInactiveSubtreeReceivesNothing) {
    GameObject& panel = scene.Add("panel", nullptr, Stretched());
    int inner = 0;
    Button& b = scene.AddButton("inner", &panel, At({200, 100, 200, 100}), &inner);
    panel.SetActive(false);
    scene.Tap({250, 150});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(frontClicks, 1) << "the hidden panel does not block either";

    panel.SetActive(true);
    // Disabling the component leaves the object active, so its image is still a target. Only
    // deactivating the object, as above, opens the way to `front`.
    b.SetEnabled(false);
    scene.Tap({250, 150});
    EXPECT_EQ(inner, 0) << "a disabled button takes nothing...";
    EXPECT_EQ(frontClicks, 1) << "...and its image still blocks";

    b.SetEnabled(true);
    scene.Events().PointerDown(0, {250, 150});
    // Hidden while the press is still open: the release comes at the same point, but the pressed
    // button can no longer take it.
    panel.SetActive(false);
    scene.Events().PointerUp(0, {250, 150});
    EXPECT_EQ(inner, 0) << "hidden between down and up";
}

TEST_F(PointerFixture, ACollapsedElementIsNeverHit) {
    // Scale 0 leaves no area to hit, so the tap goes to `back` beneath. The element is still
    // active and enabled.
    front.transform().localScale = Vector3::Zero();  // a popup at the start of its opening
    scene.Tap({250, 150});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);
}

// Hold-to-block on the left, attack on the right: two fingers at once.
class HoldFixture : public ::testing::Test {
protected:
    // The log keeps event order and pointer ids, so a release by the wrong finger or a doubled one
    // shows up. A cancelled press also arrives as a pointer up and is told apart only by its flag,
    // hence `cancel` in place of `up`.
    HoldFixture() {
        GameObject& blockPad = scene.AddImage("block", nullptr, At({0, 0, 300, 300})).gameObject();
        block = &blockPad.AddComponent<PressArea>();
        block->onPointerDown.AddListener(
            [this](const PointerEvent& e) { log.push_back("down" + std::to_string(e.pointerId)); });
        block->onPointerUp.AddListener([this](const PointerEvent& e) {
            log.push_back((e.cancelled ? "cancel" : "up") + std::to_string(e.pointerId));
        });
        block->onPointerExit.AddListener([this](const PointerEvent&) { log.push_back("exit"); });
        scene.AddButton("attack", nullptr, At({900, 0, 300, 300}), &attacks);
    }
    UiScene scene;
    PressArea* block = nullptr;
    int attacks = 0;
    std::vector<std::string> log;
};

// Finger 3 holds while finger 7 taps twice. Sliding off the pad sends an exit but keeps the hold,
// and the up still goes to the pad that was pressed although the finger is elsewhere.
TEST_F(HoldFixture, AHoldLastsFromDownToUpWhileAnotherFingerTaps) {
    scene.Events().PointerDown(3, {100, 100});
    EXPECT_TRUE(block->IsHeld());
    scene.Tap({1000, 100}, 7);
    scene.Tap({1000, 100}, 7);
    EXPECT_EQ(attacks, 2);
    EXPECT_TRUE(block->IsHeld()) << "the other finger does not end the hold";

    scene.Events().PointerMove(3, {600, 100});  // slides off the pad
    EXPECT_TRUE(block->IsHeld()) << "held until lifted, wherever the finger is";
    scene.Events().PointerUp(3, {600, 100});
    EXPECT_FALSE(block->IsHeld());
    EXPECT_EQ(log, (std::vector<std::string>{"down3", "exit", "up3"}));
}

// Deactivating the pad ends the hold at once with a cancelled up. The real release that follows
// finds no open press and must add nothing.
TEST_F(HoldFixture, HidingTheControlEndsTheHold) {
    scene.Events().PointerDown(0, {100, 100});
    block->gameObject().SetActive(false);
    EXPECT_FALSE(block->IsHeld());
    scene.Events().PointerUp(0, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "cancel0"})) << "one up, not two";
}

// Afterwards finger 1 is no longer known as down, so its late release over the attack button can't
// complete a click. The pad gets the usual cancelled up.
TEST_F(HoldFixture, CancelAllEndsEveryPressWithoutClicks) {
    scene.Events().PointerDown(0, {100, 100});
    scene.Events().PointerDown(1, {1000, 100});
    scene.Events().CancelAll();
    EXPECT_FALSE(block->IsHeld());
    EXPECT_FALSE(scene.Events().IsPointerDown(1));
    scene.Events().PointerUp(1, {1000, 100});
    EXPECT_EQ(attacks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "cancel0"}));
}

TEST(PointerCoordinates, WindowCoordinatesFlipToCanvasPixels) {
    UiScene scene({1024, 768});
    int clicks = 0;
    // Top-left corner of the screen, in canvas units at 0.8 pixels each.
    scene.AddButton("corner", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}}, &clicks);
    // Window y counts from the top, so (40, 40) becomes canvas pixel (40, 768 - 40 = 728), inside
    // the button's 80 x 80 pixels. At x = 90 the tap misses, though it would hit if units were
    // taken for pixels.
    scene.Tap(scene.Ui().FromTopLeft({40, 40}));
    EXPECT_EQ(clicks, 1);
    scene.Tap(scene.Ui().FromTopLeft({90, 40}));
    EXPECT_EQ(clicks, 1) << "100 units are 80 pixels on this screen";
}

}  // namespace
}  // namespace eng::ui
