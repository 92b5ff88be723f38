/*
 * Drives a scrolling list with simulated pointers and stepped time, and checks its offset,
 * snapping, clicks and clipping. The fixture nests a grid of buttons in a content element inside
 * the viewport; a press lands on a button, and movement then turns it into a scroll. Pointer
 * positions are pixels while offsets are canvas units, so the vertical tests convert by 1.5.
 * Easing only advances when the test world is stepped. The horizontal test builds its own scene at
 * one pixel per unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"

namespace eng::ui {
namespace {

using test::At;
using test::Near;
using test::UiScene;

// A vertical list on a 1920 x 1080 screen (1.5 pixels per unit): the viewport spans units
// 100..300 x 100..400; ten 100-unit items stacked from its top edge, so offsets run 0..700 and
// item k starts at offset 100·k.
class ScrollFixture : public ::testing::Test {
protected:
    ScrollFixture() : scene({1920, 1080}) {
        GameObject& viewport =
            scene.AddImage("viewport", nullptr, At({100, 100, 200, 300})).gameObject();
        list = &viewport.AddComponent<ScrollList>();
        list->onSnapped.AddListener([this](int i) { snapped.push_back(i); });
        // Content hangs from the viewport's top edge with its pivot there, so it grows downwards.
        // Its height of 0 is only a start: the grid's vertical fit makes it 10·100 = 1000 units,
        // and 1000 - 300 visible leaves the largest offset of 700.
        GameObject& content =
            scene.Add("content", &viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        GridLayout& grid = content.AddComponent<GridLayout>();
        grid.columns = 1;
        grid.cellSize = {200, 100};
        grid.fit = GridFit::Vertical;
        // Sized before the loop, since each button keeps a pointer into this vector; growing it
        // later would leave those pointers dangling.
        clicks.assign(10, 0);
        for (int i = 0; i < 10; ++i)
            scene.AddButton("item" + std::to_string(i), &content, {}, &clicks[i]);
    }

    static Vector2 Px(Vector2 units) { return units * 1.5f; }
    // A drag of `dy` units straight up from the middle of the viewport, in small moves.
    void DragUp(float dy, bool release = true) {
        const Vector2 from = Px({200, 250});
        // The press point is 150 units below the viewport's top, so at offset 0 it lands on item
        // 1, and the list has to take the press over from that button.
        scene.Events().PointerDown(0, from);
        for (int i = 1; i <= 10; ++i)
            scene.Events().PointerMove(0, from + Px({0, dy * static_cast<float>(i) / 10}));
        if (release)
            scene.Events().PointerUp(0, from + Px({0, dy}));
    }

    UiScene scene;
    ScrollList* list = nullptr;
    std::vector<int> clicks;
    std::vector<int> snapped;
};

// The drags build on each other: 150, then 150 - 400 held at 0, then 2000 held at 700. The first
// covers 225 pixels, which must count as 150 units.
TEST_F(ScrollFixture, DraggingScrollsByTheFingerInUnitsAndTakesThePressFromTheItem) {
    DragUp(150);
    EXPECT_NEAR(list->Offset(), 150, 1e-3);
    for (int c : clicks)
        EXPECT_EQ(c, 0) << "a drag is not a click";

    DragUp(-400);
    EXPECT_NEAR(list->Offset(), 0, 1e-3) << "stops at the top";
    DragUp(2000);
    EXPECT_NEAR(list->Offset(), 700, 1e-3) << "stops at the end";
}

TEST_F(ScrollFixture, ATapStillClicksTheItemUnderIt) {
    // Item 4 starts at 400, so at offset 250 its top lies 150 below the viewport's top edge at
    // 400.
    list->SetOffset(250);  // item 4 now spans canvas units 150..250 high
    scene.Tap(Px({200, 200}));
    EXPECT_EQ(clicks[4], 1);
}

// Offset 140 is 1.4 items, so item 1 at 100 is nearest. The easing starts on release, and the
// index is reported once.
TEST_F(ScrollFixture, ReleasingEasesToTheNearestItemAndReportsIt) {
    list->snap = true;
    DragUp(140);
    EXPECT_TRUE(list->IsSnapping());
    scene.Tw().Step(0.5);
    EXPECT_FALSE(list->IsSnapping());
    EXPECT_NEAR(list->Offset(), 100, 1e-3);
    EXPECT_EQ(snapped, (std::vector<int>{1}));
}

TEST_F(ScrollFixture, SnappingRunsOnRealTimeWhileTheGameIsPaused) {
    list->ScrollToIndex(3);
    // At time scale 0 scaled time stands still, so an easing that used it would never leave offset
    // 0.
    scene.Tw().Time().SetTimeScale(0);
    scene.Tw().Step(0.5);
    EXPECT_NEAR(list->Offset(), 300, 1e-3);
}

// Item 9 would need offset 900 but only 700 exists, so the target index and the offset are clamped
// separately. Immediate jumps report too, even when the target repeats, hence the second 9.
TEST_F(ScrollFixture, ScrollToIndexClampsToWhatCanBeShown) {
    list->ScrollToIndex(3, false);
    EXPECT_NEAR(list->Offset(), 300, 1e-3);
    list->ScrollToIndex(9, false);
    EXPECT_NEAR(list->Offset(), 700, 1e-3) << "the last item cannot reach the top";
    EXPECT_EQ(list->TargetIndex(), 9);
    list->ScrollToIndex(42, false);
    EXPECT_EQ(list->TargetIndex(), 9);
    EXPECT_EQ(snapped, (std::vector<int>{3, 9, 9}));
}

TEST_F(ScrollFixture, ItemsOutsideTheViewportAreNeitherHitNorDrawn) {
    // Item 3 spans canvas units 0..100 high: just below the viewport.
    EXPECT_FALSE(scene.Events().PointerDown(0, Px({200, 50})));
    scene.Events().PointerUp(0, Px({200, 50}));
    EXPECT_EQ(clicks[3], 0);
    int drawnItems = 0;
    for (const DrawCommand& cmd : scene.Ui().DrawList()) {
        // True only for names that start with `item`, which leaves out the viewport's own image.
        if (cmd.sprite.rfind("item", 0) == 0) {
            ++drawnItems;
            ASSERT_TRUE(cmd.clip.has_value());
            EXPECT_TRUE(Near(*cmd.clip, {150, 150, 300, 450}));
        }
    }
    // Items 0 to 2 fill the 300 units exactly. Item 3 merely touches the lower edge and must not
    // count as visible.
    EXPECT_EQ(drawnItems, 3);
}

// Centring a 100-unit item in a 300-unit viewport leaves (300 - 100) / 2 = 100 in front of it, so
// item k rests at 100·k - 100 and the first needs a negative offset. Clamping at 0 would make it
// unreachable.
TEST(ScrollList, HorizontalCentreSnapCentresTheFirstItem) {
    UiScene scene;
    GameObject& viewport =
        scene.AddImage("viewport", nullptr, At({100, 100, 300, 100})).gameObject();
    ScrollList& list = viewport.AddComponent<ScrollList>();
    list.direction = ScrollDirection::Horizontal;
    list.snap = true;
    list.snapAlign = SnapAlign::Center;
    GameObject& content =
        scene.Add("content", &viewport, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    GridLayout& grid = content.AddComponent<GridLayout>();
    grid.rows = 1;
    grid.cellSize = {100, 100};
    grid.fit = GridFit::Horizontal;
    std::vector<Image*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(&scene.AddImage("hero" + std::to_string(i), &content, {}));

    list.ScrollToIndex(0, false);
    EXPECT_NEAR(list.Offset(), -100, 1e-3);
    EXPECT_NEAR(RectTransform::Of(items[0]->gameObject()).CanvasRect().Center().x, 250, 1e-3);

    // Finger left by 120 units: from item 0 centred to just past item 1.
    scene.Events().PointerDown(0, {250, 150});
    // The offset goes from -100 to 20. Item 1 rests at 0 and item 2 at 100, so item 1 is nearest.
    scene.Events().PointerMove(0, {130, 150});
    scene.Events().PointerUp(0, {130, 150});
    scene.Tw().Step(0.5);
    EXPECT_EQ(list.TargetIndex(), 1);
    EXPECT_NEAR(RectTransform::Of(items[1]->gameObject()).CanvasRect().Center().x, 250, 1e-3);
}

}  // namespace
}  // namespace eng::ui
