/*
 * Checks how anchors, pivot, offsets, scale and rotation resolve to a rectangle in canvas pixels,
 * and how elements are found by name or path. The table part builds a fresh scene per row, sets
 * the canvas scale mode, adds an optional parent and then the element, and compares the resolved
 * rectangle. Single tests follow for turned hit areas, for writing offsets and pivots back, and
 * for containers created without a rect setup. The last group builds one small tree per test,
 * where creation order decides which of several equal names is met first. Y grows upwards, and
 * rectangles read x, y, width, height.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "UiTestScene.h"

namespace eng::ui {
namespace {

using test::Near;
using test::RectSetup;
using test::UiScene;

// Rows fill these fields by position, so a field added or moved here shifts the values in each row
// of the table. `name` becomes the test's suffix, which googletest requires to be unique and free
// of spaces and punctuation.
struct ResolveCase {
    const char* name;
    Vector2 screen;
    ScaleMode mode;
    std::optional<RectSetup> parent;  // none: the element sits straight on the canvas
    RectSetup element;
    Rect expected;  // canvas pixels
};

// Holds no state of its own: the scene lives in the test body, so rows can't influence each other.
class ResolveTable : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTable, ElementRectInCanvasPixels) {
    const ResolveCase& c = GetParam();
    UiScene scene(c.screen);
    scene.MainCanvas().scaleMode = c.mode;  // reference 1280 x 720
    // A null parent makes the element a direct child of the canvas, and the optional is
    // dereferenced only when it holds a setup.
    GameObject* parent = c.parent ? &scene.Add("parent", nullptr, *c.parent) : nullptr;
    GameObject& element = scene.Add("element", parent, c.element);
    // Ratios such as 768/720 have no exact float value, so the rectangles are compared with `Near`
    // instead of equality.
    EXPECT_TRUE(Near(RectTransform::Of(element).CanvasRect(), c.expected));
}

// Expand takes the smaller of the two screen-to-reference ratios, so the canvas never gets less
// than 1280 x 720 units. For 1024 x 768 the ratios are 1024/1280 = 0.8 and 768/720 = 1.067, so
// Expand uses 0.8 and MatchHeight uses 1.067, which is `k43h`. For 2400 x 1080 they are 1.875 and
// 1.5, so Expand uses 1.5 and the spare width becomes extra units.
constexpr Vector2 k720p{1280, 720}, k1080p{1920, 1080}, k43{1024, 768}, k209{2400, 1080};
// Canvas units per screen: 1080p → 1280x720 at 1.5; 4:3 → 960x720 at 16/15 (height) or
// 1280x960 at 0.8 (width, expand); 20:9 → 1600x720 at 1.5 (expand).
constexpr float k43h = 768.0f / 720.0f;

// A setup lists anchor min, anchor max, pivot, anchored position and size delta, then optionally
// scale. Offsets follow from position and size: min = position - size·pivot, max = position +
// size·(1 - pivot). StretchedWithOffsets gets -10 + 40·0.5 = 10 and -10 + 60·0.5 = 20, then -30
// and -40, leaving 1240 x 660. TopRightCornerFourThreeExpand has its pivot at (1270, 950) of 1280
// x 960 units, so at 0.8 the rectangle ends at (1016, 760) pixels and starts 80 x 40 before that.
INSTANTIATE_TEST_SUITE_P(
    Anchors, ResolveTable,
    ::testing::Values(
        ResolveCase{"StretchedCoversTheScreen",
                    k1080p,
                    ScaleMode::Expand,
                    std::nullopt,
                    test::Stretched(),
                    {0, 0, 1920, 1080}},
        ResolveCase{"StretchedWithOffsets",
                    k720p,
                    ScaleMode::Expand,
                    std::nullopt,
                    // offsetMin (10, 20), offsetMax (-30, -40)
                    {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
                    {10, 20, 1240, 660}},
        ResolveCase{"StretchedOnFourThreeMatchHeightKeepsFullScreen",
                    k43,
                    ScaleMode::MatchHeight,
                    std::nullopt,
                    test::Stretched(),
                    {0, 0, 1024, 768}},
        ResolveCase{"TopRightCornerFourThreeExpand",
                    k43,
                    ScaleMode::Expand,
                    std::nullopt,
                    {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
                    {936, 720, 80, 40}},
        ResolveCase{"TopRightCornerSixteenNine",
                    k720p,
                    ScaleMode::Expand,
                    std::nullopt,
                    {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
                    {1170, 660, 100, 50}},
        ResolveCase{"BottomLeftCornerFourThreeMatchHeight",
                    k43,
                    ScaleMode::MatchHeight,
                    std::nullopt,
                    {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}},
                    {20 * k43h, 30 * k43h, 200 * k43h, 100 * k43h}},
        ResolveCase{"CentredTwentyNineExpandGainsWidth",
                    k209,
                    ScaleMode::Expand,
                    std::nullopt,
                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}},
                    {900, 390, 600, 300}},
        ResolveCase{"CentredFourThreeMatchWidth",
                    k43,
                    ScaleMode::MatchWidth,
                    std::nullopt,
                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}},
                    {352, 304, 320, 160}},
        ResolveCase{"CentredOffPivotPlacesThePivotAtTheCentre",
                    k720p,
                    ScaleMode::Expand,
                    std::nullopt,
                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {400, 200}},
                    {640, 160, 400, 200}},
        ResolveCase{"NestedInTopStripSixteenNine",
                    k720p,
                    ScaleMode::Expand,
                    RectSetup{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}},
                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {50, 50}},
                    {1220, 645, 50, 50}},
        ResolveCase{"NestedInTopStripFourThreeMatchHeight",
                    k43,
                    ScaleMode::MatchHeight,
                    RectSetup{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}},
                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {50, 50}},
                    {900 * k43h, 645 * k43h, 50 * k43h, 50 * k43h}},
        ResolveCase{"NestedStretchInsideLowerLeftPivotedParent",
                    k720p,
                    ScaleMode::Expand,
                    RectSetup{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 300}},
                    // offsets (10, 10) and (-10, -10)
                    {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
                    {650, 370, 380, 280}},
        ResolveCase{
            "NestedInScaledParentScalesAboutItsPivot",
            k1080p,
            ScaleMode::Expand,
            RectSetup{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {2, 2, 1}},
            {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}},
            // parent spans 440..840 x 160..560 in units; the child its top-right 100
            {740 * 1.5f, 460 * 1.5f, 100 * 1.5f, 100 * 1.5f}}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// The last setup value is the rotation in degrees, counter-clockwise. Unturned, the bar covers
// 640..840 x 350..370; after the quarter turn it covers 630..650 x 360..560.
TEST(RectTransform, RotationTurnsAboutThePivotAndHitsFollowTheTurnedRect) {
    UiScene scene;
    GameObject& bar =
        scene.Add("bar", nullptr,
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 20}, Vector3::One(), 90});
    RectTransform& rt = RectTransform::Of(bar);
    // Pivot at the left middle (640, 360): a quarter turn points the bar straight up.
    EXPECT_TRUE(Near(rt.CanvasRect(), {630, 360, 20, 200}));
    // Each probe lies in only one of the two positions, so a hit test that ignored the rotation
    // would fail both checks.
    EXPECT_TRUE(rt.ContainsCanvasPoint({640, 500}));
    EXPECT_FALSE(rt.ContainsCanvasPoint({780, 360})) << "where the unturned bar would be";
}

// The odd pivot and the leftover position (3, 4) and size (5, 6) are there to be overwritten.
// Setting offsets has to solve for both: size becomes (-40, -60) and position (10 - 40·0.25, 20 -
// 60·0.75) = (0, -25), which yields the same edges as any other pivot would.
TEST(RectTransform, OffsetsRoundTripAndStretchResetsThem) {
    UiScene scene;
    GameObject& o = scene.Add("o", nullptr, {{0, 0}, {1, 1}, {0.25f, 0.75f}, {3, 4}, {5, 6}});
    RectTransform& rt = RectTransform::Of(o);
    rt.SetOffsets({10, 20}, {-30, -40});
    EXPECT_EQ(rt.OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt.OffsetMax(), (Vector2{-30, -40}));
    EXPECT_TRUE(Near(rt.CanvasRect(), {10, 20, 1240, 660})) << "the pivot does not move edges";

    // A scale left on the element would still enlarge a stretched rectangle, so stretching has to
    // reset the scale as well as the offsets.
    o.transform().localScale = {2, 2, 1};
    rt.StretchToParent();
    EXPECT_EQ(o.transform().localScale, Vector3::One());
    EXPECT_TRUE(Near(rt.CanvasRect(), {0, 0, 1280, 720}));
}

// The layer is created straight through the world, with no rect setup. The box still anchors to
// the full canvas: its corner sits at (1280, 720) units, and 100 units make 150 pixels, hence 1920
// - 150 and 1080 - 150.
TEST(RectTransform, PlainObjectsCountAsStretchedContainers) {
    UiScene scene({1920, 1080});
    GameObject& layer = scene.W().CreateGameObject("Layer", &scene.Root().transform());
    GameObject& box = scene.Add("box", &layer, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    EXPECT_TRUE(Near(RectTransform::Of(box).CanvasRect(), {1770, 930, 150, 150}));
}

// The call has to undo both the canvas scale and the parent's. The parent starts at pixel (150,
// 150) and one of its units spans 1.5·2 = 3 pixels, so (900, 600) is the point (250, 150) in
// parent units.
TEST(RectTransform, SetCanvasPivotLandsThePivotOnTheScreenPoint) {
    UiScene scene({1920, 1080});  // 1.5 pixels per unit
    GameObject& parent =
        scene.Add("parent", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400}, {2, 2, 1}});
    GameObject& child = scene.Add("child", &parent, {});
    RectTransform& rt = RectTransform::Of(child);
    ASSERT_TRUE(rt.SetCanvasPivot({900, 600}));
    const Vector2 at = rt.CanvasPivot();
    EXPECT_NEAR(at.x, 900, 1e-3);
    EXPECT_NEAR(at.y, 600, 1e-3);

    // A zero scale can't be inverted, so the call reports failure through its return value.
    parent.transform().localScale = Vector3::Zero();
    EXPECT_FALSE(rt.SetCanvasPivot({0, 0})) << "no point of a collapsed parent maps there";
}

// root
//   A/X        (first in depth-first order)
//   X          (shallower, but later)
//   E/C        (a C without a D below)
//   B/C/D
class TreeSearchTest : public ::testing::Test {
protected:
    GameObject& Make(const char* name, GameObject& parent) {
        return tw.World().CreateGameObject(name, &parent.transform());
    }
    // Creation order is sibling order, which the searches depend on. A is made before the direct X
    // so that the deeper X comes first, and E before B so that the first C met is the one without
    // a D.
    void SetUp() override {
        root = &tw.World().CreateGameObject("root");
        deepX = &Make("X", Make("A", *root));
        shallowX = &Make("X", *root);
        Make("C", Make("E", *root));
        d = &Make("D", Make("C", Make("B", *root)));
    }
    TestWorld tw;
    GameObject* root = nullptr;
    GameObject* deepX = nullptr;
    GameObject* shallowX = nullptr;
    GameObject* d = nullptr;
};

TEST_F(TreeSearchTest, ByNameIsDepthFirstAndOptionallyCaseBlind) {
    EXPECT_EQ(FindDescendant(*root, "X"), deepX);
    EXPECT_EQ(FindDescendant(*root, "x"), nullptr);
    EXPECT_EQ(FindDescendant(*root, "x", true), deepX);
    EXPECT_EQ(FindDescendant(*root, "root"), nullptr) << "the root itself is not a descendant";
    deepX->SetActive(false);
    EXPECT_EQ(FindDescendant(*root, "X"), deepX) << "inactive elements are found too";
}

// Without a leading slash the first name may match at any depth, and a failed match isn't final:
// the search moves on from E/C to B/C.
TEST_F(TreeSearchTest, ByPathTriesEveryMatchOfItsFirstName) {
    EXPECT_EQ(FindPath(*root, "C/D"), d) << "the first C has no D; the search goes on";
    EXPECT_EQ(FindPath(*root, "B/C/D"), d);
    EXPECT_EQ(FindPath(*root, "/X"), shallowX) << "a leading slash means a direct child";
    EXPECT_EQ(FindPath(*root, "X"), deepX);
    // Empty names are rejected wherever they occur: the whole path, after a lone slash, between
    // two slashes or at the end.
    for (const char* bad : {"", "/", "C//D", "C/", "C/Nope"})
        EXPECT_EQ(FindPath(*root, bad), nullptr) << bad;
    // The path starts at the topmost ancestor, or at the given one, and includes that element's
    // own name.
    EXPECT_EQ(PathOf(*d), "root/B/C/D");
    EXPECT_EQ(PathOf(*d, FindDescendant(*root, "B")), "B/C/D");
}

}  // namespace
}  // namespace eng::ui
