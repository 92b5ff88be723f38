/*
 * Checks the list of draw commands the UI hands to a renderer: which elements appear, in what
 * order, and with what rect, colour, text and pose. A test builds a small tree in a UiScene, asks
 * for DrawList and compares the commands. The list reflects the tree as it is at the call, so
 * several tests change a component and simply ask again. Shown reduces a list to names for order
 * checks, and Find picks out one image for a closer look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"

namespace eng::ui {
namespace {

using test::At;
using test::Near;
using test::Stretched;
using test::UiScene;

// What each command shows: the sprite of an image, "text:<plain>" for a text.
std::vector<std::string> Shown(const std::vector<DrawCommand>& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list)
        out.push_back(c.kind == DrawCommand::Kind::Text ? "text:" + c.text : c.sprite);
    return out;
}

// Returns the first match, or null when the sprite was not drawn, which some tests expect. The
// pointer goes into the list passed in, so it is valid only as long as that list is.
const DrawCommand* Find(const std::vector<DrawCommand>& list, const std::string& sprite) {
    for (const DrawCommand& c : list) {
        if (c.sprite == sprite)
            return &c;
    }
    return nullptr;
}

TEST(DrawList, CanvasesBySortOrderThenTreesParentFirstInSiblingOrder) {
    UiScene scene;
    scene.AddImage("bg", nullptr, Stretched(), "bg");
    Image& panel = scene.AddImage("panel", nullptr, At({100, 100, 400, 300}), "panel");
    scene.AddImage("icon", &panel.gameObject(), At({0, 0, 50, 50}), "icon");
    Text& label = scene.Add("label", &panel.gameObject(), Stretched()).AddComponent<Text>();
    label.text = "<color=red>HI</color>";
    scene.AddImage("top", nullptr, At({0, 0, 10, 10}), "top");
    // Two ways of not being drawn: here the whole object is inactive, below only the image
    // component is disabled.
    GameObject& hidden = scene.AddImage("hidden", nullptr, {}, "hidden").gameObject();
    hidden.SetActive(false);
    scene.AddImage("off", nullptr, {}, "off").SetEnabled(false);

    Canvas& hud = scene.AddCanvas("Hud");
    scene.AddImage("hudBar", &hud.gameObject(), {}, "hudBar");
    // Created last but sorted first, because -1 puts it below the other canvases. Hud is given no
    // order of its own and draws after the scene's first canvas, which was there before it.
    Canvas& back = scene.AddCanvas("Backdrop", -1);
    scene.AddImage("sky", &back.gameObject(), Stretched(), "sky");

    EXPECT_EQ(Shown(scene.Ui().DrawList()),
              (std::vector<std::string>{"sky", "bg", "panel", "icon", "text:HI", "top", "hudBar"}));

    // Moving the panel takes its icon and label along, since a subtree is drawn as one block right
    // after its parent. It stays within its own canvas, below hudBar.
    panel.transform().SetAsLastSibling();
    EXPECT_EQ(Shown(scene.Ui().DrawList()),
              (std::vector<std::string>{"sky", "bg", "top", "panel", "icon", "text:HI", "hudBar"}));
}

TEST(DrawList, HorizontalFillCutsTheRectAndTheSpriteFromEitherEdge) {
    UiScene scene;
    Image& bar = scene.AddImage("bar", nullptr, At({100, 100, 400, 50}), "hp");
    bar.type = ImageType::Filled;

    struct FillCase {
        float amount;
        FillOrigin origin;
        Rect rect, uv;
    };
    // A quarter of 400 is 100. Filled from the right, the visible part starts at 100 + 400 - 100 =
    // 400 and shows the last quarter of the sprite, from u = 0.75. An amount of 1.5 is limited to
    // 1.
    const FillCase cases[] = {
        {0.25f, FillOrigin::Left, {100, 100, 100, 50}, {0, 0, 0.25f, 1}},
        {0.25f, FillOrigin::Right, {400, 100, 100, 50}, {0.75f, 0, 0.25f, 1}},
        {1.5f, FillOrigin::Left, {100, 100, 400, 50}, {0, 0, 1, 1}},
    };
    for (const FillCase& c : cases) {
        bar.fillAmount = c.amount;
        bar.fillOrigin = c.origin;
        const auto list = scene.Ui().DrawList();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(Near(list[0].rect, c.rect)) << c.amount;
        EXPECT_TRUE(Near(list[0].uv, c.uv)) << c.amount;
        EXPECT_EQ(list[0].fillAmount, std::min(c.amount, 1.0f));
    }
    bar.fillAmount = 0;
    EXPECT_TRUE(scene.Ui().DrawList().empty()) << "an empty bar draws nothing";
    // The fill amount is still 0 here, so the full rect shows that only a filled image looks at
    // it.
    bar.type = ImageType::Simple;
    EXPECT_TRUE(Near(scene.Ui().DrawList().at(0).rect, {100, 100, 400, 50}))
        << "the fill amount means nothing to a simple image";
}

TEST(DrawList, ColoursMultiplyGroupAlphaAndButtonTint) {
    UiScene scene;
    GameObject& outer = scene.Add("outer", nullptr, Stretched());
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = scene.Add("inner", &outer, Stretched());
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& lock = scene.AddImage("lock", &inner, {}, "lock");
    // Both groups above the image count: 0.8 * 0.5 * 0.5 = 0.2. Only alpha is affected, so the
    // red, green and blue values come through as they are.
    lock.color = {1, 0.5f, 0, 0.8f};
    lock.grey = true;
    Button& buy = scene.AddButton("buy", nullptr, At({0, 0, 100, 100}));
    buy.interactable = false;
    Image& ghost = scene.AddImage("ghost", nullptr, {}, "ghost");
    ghost.color.a = 0;

    const auto list = scene.Ui().DrawList();
    const DrawCommand* l = Find(list, "lock");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->color, (Color{1, 0.5f, 0, 0.2f}));
    EXPECT_TRUE(l->grey);
    const DrawCommand* b = Find(list, "buy");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->color, buy.disabledColor);
    EXPECT_EQ(Find(list, "ghost"), nullptr) << "fully transparent: nothing to draw";
}

TEST(DrawList, PressingAButtonTintsItsTargetWhileHeld) {
    UiScene scene;
    GameObject& holder = scene.Add("holder", nullptr, At({0, 0, 200, 100}));
    Button& button = holder.AddComponent<Button>();
    Image& face = scene.AddImage("face", &holder, Stretched(), "face");
    // The button has no image of its own; it tints the child's. The child also has to take the
    // pointer, and the press then reaches the button on its parent.
    button.targetGraphic = &face;
    face.raycastTarget = true;

    scene.Events().PointerDown(0, {50, 50});
    // The pointer from Find is used within the same statement, while the list it points into still
    // exists.
    EXPECT_EQ(Find(scene.Ui().DrawList(), "face")->color, button.pressedColor);
    scene.Events().PointerUp(0, {50, 50});
    EXPECT_EQ(Find(scene.Ui().DrawList(), "face")->color, button.normalColor);
}

TEST(DrawList, TextRunsCarryTheirColoursAndScaledSize) {
    UiScene scene({1920, 1080});
    GameObject& box = scene.Add("box", nullptr, {});
    box.AddComponent<CanvasGroup>().alpha = 0.5f;
    box.transform().localScale = {2, 2, 1};
    Text& text = box.AddComponent<Text>();
    text.text = "SPEND <color=#F9C909>300</color>";
    text.fontSize = 20;
    text.alignment = TextAlignment::UpperLeft;
    text.font = "main";
    const auto list = scene.Ui().DrawList();
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& c = list[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c.text, "SPEND 300");
    // The markup splits the text into two runs, "SPEND " and "300". The group's alpha must reach
    // both, including the one whose colour comes from the tag.
    ASSERT_EQ(c.runs.size(), 2u);
    EXPECT_EQ(c.runs[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(c.runs[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(c.fontSize, 60) << "20 units × canvas 1.5 × element 2";
    EXPECT_EQ(c.alignment, TextAlignment::UpperLeft);
    EXPECT_EQ(c.font, "main");

    text.text = "";
    EXPECT_TRUE(scene.Ui().DrawList().empty());
}

TEST(DrawList, RotationAndMirroringGoToTheRendererAsAPose) {
    UiScene scene;
    // The anchor is the canvas's lower left corner and the pivot the element's centre, so a 100 x
    // 40 rect placed at (200, 200) begins at (150, 180).
    Image& arrow = scene.AddImage("arrow", nullptr,
                                  {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 40}}, "arrow");
    arrow.transform().localRotation = 90;
    auto list = scene.Ui().DrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(Near(list[0].rect, {150, 180, 100, 40})) << "the rect before turning";
    EXPECT_NEAR(list[0].rotation, 90, 1e-3);
    EXPECT_EQ(list[0].pivot, (Vector2{200, 200}));

    // The rotation is reset so that mirroring is tested by itself. A negative x scale must become
    // a flag and leave a rect of positive width in the same place, as the pivot is in the middle.
    arrow.transform().localRotation = 0;
    arrow.transform().localScale = {-1, 1, 1};  // the opponent's side of the HUD
    list = scene.Ui().DrawList();
    EXPECT_TRUE(list[0].flipX);
    EXPECT_TRUE(Near(list[0].rect, {150, 180, 100, 40}));
    EXPECT_EQ(list[0].rotation, 0);
}

}  // namespace
}  // namespace eng::ui
