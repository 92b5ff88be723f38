/*
 * Tests turning JSON layout files into live UI trees. The fixture writes layouts to a temporary
 * assets directory and registers a panel class and a probe component; a test then opens a layout
 * and inspects the elements, components and log. The order under test is that the whole tree is
 * built, the panel's references and settings are bound, and only then does anything wake. Broken
 * layouts must report their problems and leave nothing in the scene, while unknown fields only
 * cause warnings.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestScene.h"

namespace eng::ui {
namespace {

namespace fs = std::filesystem;
using test::Near;
using test::UiScene;

// The loader creates the probes, so a test has no object to ask when a build fails; the results
// are kept in globals, which the fixture resets before each test.
int g_probeAwakes = 0;
bool g_probeSawWholeTree = false;

// Placed on an element deep in the tree: when it wakes, elements built after it must exist.
class Probe : public Behaviour {
protected:
    void Awake() override {
        ++g_probeAwakes;
        // In kPopup the probe sits on closeButton, two levels below the root. Lights is a later
        // sibling of that button, so finding L1 means waking waited for the rest of the tree.
        const GameObject& layoutRoot = transform().Parent()->Parent()->gameObject();
        g_probeSawWholeTree = FindPath(layoutRoot, "Body/Lights/L1") != nullptr;
    }
};

// A panel that records what it was given and when. BindLayout fills the references and settings,
// and Awake notes whether they were already there, so a test can check the order afterwards.
class TestPopup : public Behaviour, public LayoutBindable {
public:
    Ref<Button> closeButton;
    Ref<Text> message;
    Ref<RectTransform> mainPopup;
    Ref<GameObject> effects;
    std::vector<Ref<RectTransform>> lights;
    bool needDontDestroy = false;
    float time = 0.5f;
    Vector3 originalScale = Vector3::One();
    // Starts at a value that no layout in these tests uses, so the check for layer 1 proves that
    // binding set it.
    int layer = -1;

    int awakes = 0;
    bool boundAtAwake = false;
    bool settingsAtAwake = false;

    // Each key is looked up under the layout's bindings first and otherwise taken as the name of
    // an element. In kPopup, MainPopup is mapped to Body, while closeButton and message are found
    // by their own names.
    void BindLayout(LayoutBinder& b) override {
        b.Bind("closeButton", closeButton);
        b.Bind("message", message);
        b.Bind("MainPopup", mainPopup);
        // Unlike the Bind calls above, this one may find nothing; kPopup has no such element and
        // still has to load.
        b.BindOptional("effects", effects);
        b.BindList("lights", lights);
        // These values come from the layout's settings object, and the third argument is used when
        // a field is absent.
        RecordReader& r = b.Fields();
        r.Optional("needDontDestroy", needDontDestroy, false);
        r.Optional("time", time, 0.5f);
        ReadVector3(r, "originalScale", originalScale);
        layer = b.Layer();
    }

protected:
    void Awake() override {
        ++awakes;
        // These flags are taken at the moment of waking, because looking at the members after the
        // build could not tell early binding from late.
        boundAtAwake = closeButton && message && mainPopup;
        settingsAtAwake = needDontDestroy;
        // Connecting the button here works only because binding comes first; with an empty
        // reference the panel would have no way to close.
        if (closeButton)
            closeButton->onClick.AddListener([this] { gameObject().SetActive(false); });
    }
};

// Covers the forms a reference can take: a full path (Body/Lights/L0), a bare name (L1) and a key
// that is itself an element's name. The root has no name and must get the layout's. Lights is
// inactive, yet its children are still bound.
constexpr const char* kPopup = R"({
  "panel": "TestPopup",
  "layer": 1,
  "settings": {"needDontDestroy": true, "time": 0.35, "originalScale": [1.2, 1.2]},
  "bindings": {"MainPopup": "Body", "lights": ["Body/Lights/L0", "L1"]},
  "root": {
    "stretch": true,
    "components": [{"type": "Image", "color": "#00000080"}],
    "children": [
      {"name": "Body", "sizeDelta": [600, 400],
       "components": [{"type": "Image", "sprite": "UI/popup_bg"}],
       "children": [
         {"name": "message", "stretch": true,
          "components": [{"type": "Text", "text": "HELLO <color=red>YOU</color>", "fontSize": 30,
                          "alignment": "upperCenter"}]},
         {"name": "closeButton", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-10, -10], "sizeDelta": [60, 60],
          "components": [{"type": "Image", "sprite": "UI/close"},
                         {"type": "Button", "pressedColor": [0.5, 0.5, 0.5]},
                         {"type": "Probe"}]},
         {"name": "Lights", "active": false, "children": [{"name": "L0"}, {"name": "L1"}]}
       ]}
    ]
  }
})";

// Names no panel class and gives its root a name, the opposite of kPopup. Most values are chosen
// to be noticeable when read back, such as the four different paddings; the list's content is its
// second child, so taking the first would show.
constexpr const char* kHud = R"({
  "root": {
    "name": "HudRoot",
    "components": [{"type": "Canvas", "sortOrder": 5, "scaleMode": "matchHeight",
                    "referenceResolution": [1280, 720]},
                   {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
    "children": [
      {"name": "hp", "tag": "Bar", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [10, -10], "sizeDelta": [300, 20], "scale": [-1, 1], "rotation": 5,
       "components": [{"type": "Image", "sprite": "UI/hp", "imageType": "filled", "fillAmount": 0.5,
                       "fillOrigin": "right", "grey": true, "raycastTarget": false,
                       "color": [1, 0, 0]}]},
      {"name": "skill", "components": [{"type": "Button", "target": "face", "interactable": false},
                                      {"type": "PressArea", "interactable": false}],
       "children": [{"name": "face", "components": [{"type": "Image"}]}]},
      {"name": "list", "components": [{"type": "ScrollList", "direction": "horizontal",
                                       "content": "items", "snap": true, "snapAlign": "center"}],
       "children": [{"name": "pad"},
                    {"name": "items", "components": [{"type": "GridLayout", "cellSize": [80, 80],
                                                      "rows": 1, "padding": [1, 2, 3, 4],
                                                      "fit": "horizontal"}]}]}
    ]
  }
})";

class LayoutLoaderTest : public ::testing::Test {
protected:
    // Registration has to come before a layout that uses the names is opened, since the loader
    // reports names it does not know as errors. The scene is given the asset directory while it is
    // being constructed.
    LayoutLoaderTest() : scene({1280, 720}, Assets()) {
        g_probeAwakes = 0;
        g_probeSawWholeTree = false;
        Loader().RegisterPanelClass<TestPopup>("TestPopup");
        Loader().RegisterComponent<Probe>("Probe");
        Write("UI/TestPopup", kPopup);
        Write("UI/Hud", kHud);
    }
    ~LayoutLoaderTest() override {
        // With an error code the removal does not throw, which matters in a destructor, where an
        // exception would end the whole test program.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    // Creates the asset directory and returns it. The process id and test name are part of the
    // path, so tests running in parallel processes do not share files.
    fs::path Assets() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');  // parameterised names have slashes
        base_ = fs::temp_directory_path() / fmt::format("clashline-ui-{}-{}", ::getpid(), test);
        // Process ids are reused, so files from an earlier run could still be here and would be
        // read as layouts.
        fs::remove_all(base_);
        fs::create_directories(base_ / "assets");
        return base_ / "assets";
    }
    void Write(const std::string& path, const std::string& json) {
        const fs::path file = base_ / "assets" / (path + ".json");
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete before a test opens it.
        std::ofstream(file, std::ios::binary) << json;
    }
    LayoutLoader& Loader() { return scene.Ui().Loader(); }
    // Loads and builds in one step below the scene's root; the result is empty when either fails.
    std::optional<BuiltLayout> Open(const std::string& path) {
        return Loader().Open(path, &scene.Root().transform());
    }

    // Must stay declared before scene. Members are constructed in this order, and scene's
    // initialiser calls Assets, which assigns base_; the other way round it would write to a path
    // that does not exist yet.
    fs::path base_;
    UiScene scene;
};

TEST_F(LayoutLoaderTest, BuildsTheTreeCreatesThePanelAndBindsItBeforeAnythingWakes) {
    // Loading and building are called separately here because the panel class and layer must be
    // readable from the layout before any object exists.
    const auto layout = Loader().Load("UI/TestPopup");
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->PanelClass(), "TestPopup");
    EXPECT_EQ(layout->Layer(), 1) << "known before building, to pick the layer's container";

    const auto built = Loader().Build(*layout, &scene.Root().transform());
    ASSERT_TRUE(built.has_value());
    GameObject& root = *built->root;
    EXPECT_EQ(root.name, "TestPopup") << "named after the layout";
    auto* popup = dynamic_cast<TestPopup*>(built->panel.Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(root.GetComponent<TestPopup>(), popup);

    EXPECT_EQ(popup->closeButton->gameObject().name, "closeButton");
    // The binding asks for a RectTransform, so the comparison goes through its object to show that
    // the key MainPopup led to the element Body.
    EXPECT_EQ(&popup->mainPopup->gameObject(), FindPath(root, "Body"));
    ASSERT_EQ(popup->lights.size(), 2u);
    EXPECT_EQ(popup->lights[1]->gameObject().name, "L1");
    EXPECT_FALSE(popup->effects) << "an optional binding the layout lacks stays empty";
    EXPECT_TRUE(popup->needDontDestroy);
    EXPECT_FLOAT_EQ(popup->time, 0.35f);
    // The layout gives two numbers, and z stays 1.
    EXPECT_EQ(popup->originalScale, (Vector3{1.2f, 1.2f, 1}));
    EXPECT_EQ(popup->layer, 1);

    EXPECT_EQ(popup->awakes, 1);
    EXPECT_TRUE(popup->boundAtAwake);
    EXPECT_TRUE(popup->settingsAtAwake);
    EXPECT_EQ(g_probeAwakes, 1);
    EXPECT_TRUE(g_probeSawWholeTree);
    // The element is inactive although both of its children were bound above, so the search for
    // names must not skip inactive parts.
    EXPECT_FALSE(FindPath(root, "Body/Lights")->ActiveSelf());

    // The body is 600 x 400 at the centre; the close button sits 10 in from its top-right.
    EXPECT_TRUE(Near(popup->closeButton->gameObject().GetComponent<RectTransform>()->CanvasRect(),
                     {870, 490, 60, 60}));
    // Three colour components are enough; alpha is then 1.
    EXPECT_EQ(popup->closeButton->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    std::vector<std::string> shown;
    for (const DrawCommand& c : scene.Ui().DrawList())
        shown.push_back(c.kind == DrawCommand::Kind::Text ? c.text : c.sprite);
    // The first entry is the root's own image, which has a colour but no sprite. L0 and L1 have
    // nothing to draw.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "UI/popup_bg", "HELLO YOU", "UI/close"}));
    // The last two hex digits are the alpha: 80 is 128, out of 255.
    EXPECT_EQ(scene.Ui().DrawList()[0].color, (Color{0, 0, 0, 128 / 255.0f}));

    // The middle of the close button: 870 + 30 and 490 + 30. The tap goes through the real pointer
    // path, so it also shows that a loaded button can be pressed.
    scene.Tap({900, 520});
    EXPECT_FALSE(root.ActiveSelf()) << "the panel wired its close button in Awake";
    EXPECT_TRUE(scene.Ui().DrawList().empty());
}

TEST_F(LayoutLoaderTest, BuiltInComponentsReadTheirFields) {
    const auto built = Open("UI/Hud");
    ASSERT_TRUE(built.has_value());
    EXPECT_FALSE(built->panel) << "no panel class named";
    GameObject& root = *built->root;
    EXPECT_EQ(root.name, "HudRoot");

    const Canvas* canvas = root.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder, 5);
    EXPECT_EQ(canvas->scaleMode, ScaleMode::MatchHeight);
    EXPECT_EQ(scene.Ui().Canvases().back(), canvas) << "a canvas in a layout registers on waking";
    EXPECT_FALSE(root.GetComponent<CanvasGroup>()->blocksRaycasts);

    GameObject& hp = *FindDescendant(root, "hp");
    EXPECT_EQ(hp.tag, "Bar");
    // As with the panel's vector setting, two numbers leave z at 1. The negative x must survive,
    // since it mirrors the element.
    EXPECT_EQ(hp.transform().localScale, (Vector3{-1, 1, 1}));
    EXPECT_EQ(hp.transform().localRotation, 5);
    const Image& bar = *hp.GetComponent<Image>();
    EXPECT_EQ(bar.type, ImageType::Filled);
    EXPECT_EQ(bar.fillAmount, 0.5f);
    EXPECT_EQ(bar.fillOrigin, FillOrigin::Right);
    EXPECT_TRUE(bar.grey);
    EXPECT_FALSE(bar.raycastTarget);
    EXPECT_EQ(bar.color, (Color{1, 0, 0, 1}));

    const Button& skill = *FindDescendant(root, "skill")->GetComponent<Button>();
    // The target is given by name and the face is a child of the button's element, so it can only
    // be resolved once the children are built.
    EXPECT_EQ(skill.TargetImage(), FindDescendant(root, "face")->GetComponent<Image>());
    EXPECT_FALSE(skill.interactable);
    EXPECT_FALSE(FindDescendant(root, "skill")->GetComponent<PressArea>()->interactable);

    const ScrollList& list = *FindDescendant(root, "list")->GetComponent<ScrollList>();
    EXPECT_EQ(list.direction, ScrollDirection::Horizontal);
    EXPECT_EQ(list.Content(), FindDescendant(root, "items")->GetComponent<RectTransform>())
        << "the named content, not the first child";
    EXPECT_TRUE(list.snap);
    EXPECT_EQ(list.snapAlign, SnapAlign::Center);
    const GridLayout& grid = *FindDescendant(root, "items")->GetComponent<GridLayout>();
    EXPECT_EQ(grid.cellSize, (Vector2{80, 80}));
    EXPECT_EQ(grid.rows, 1);
    // The fourth number of the padding list; a different order in the reader would give 1, 2 or 3.
    EXPECT_EQ(grid.padding.bottom, 4);
    EXPECT_EQ(grid.fit, GridFit::Horizontal);
}

TEST_F(LayoutLoaderTest, AMissingLayoutIsALoggedErrorNamingIt) {
    LogCapture log;
    EXPECT_FALSE(Open("UI/NoSuchPanel").has_value());
    // The message names the layout as the caller wrote it, and the next check wants the file name
    // as well, so that a missing file can be found from the log alone.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI layout 'UI/NoSuchPanel'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchPanel.json"));
}

struct BrokenCase {
    const char* name;
    const char* json;
    std::vector<const char*> errors;  // fragments, each in some logged error
};

// Takes its registered classes and files from LayoutLoaderTest and adds one broken layout per
// case.
class BrokenLayouts : public LayoutLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayouts, FailCleanlyWithEveryProblemNamed) {
    Write("UI/Broken", GetParam().json);
    LogCapture log;
    EXPECT_FALSE(Open("UI/Broken").has_value());
    // Every fragment is looked up by itself, so the order of the messages and any additional
    // errors do not matter.
    for (const char* fragment : GetParam().errors) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, fragment)) << fragment;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI layout 'UI/Broken'"));

    // The fixture set the counter to zero, so any probe that woke during the failed build would
    // show here.
    EXPECT_EQ(g_probeAwakes, 0) << "nothing of a failed layout wakes";
    EXPECT_TRUE(scene.Ui().DrawList().empty());
    // The children are counted after one frame, which leaves room for objects that are removed
    // only as a frame goes by.
    scene.Tw().StepFrames(1);
    EXPECT_TRUE(scene.Root().transform().Children().empty()) << "and nothing is left behind";
}

// A body with a probe, bound by a TestPopup, without the close button (unless a case adds it).
constexpr const char* kNoClose = R"({"panel": "TestPopup", "bindings": {"MainPopup": "Body"},
  "root": {"children": [{"name": "Body", "components": [{"type": "Probe"}],
    "children": [{"name": "message", "components": [{"type": "Text"}]},
                 {"name": "Lights", "children": [{"name": "L1"}]}]}]}})";

// The cases go from faults in binding to faults in components and in the file's structure.
// UnknownComponentAndBadFieldTogether has four faults in four elements and expects all of them
// from one attempt, so loading may not stop at the first. Messages give the element's path from
// the root, which is named after the layout, as in Broken/a.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BrokenLayouts,
    ::testing::Values(
        BrokenCase{"MissingBoundField",
                   kNoClose,
                   {"panel 'TestPopup': field 'closeButton': no element named 'closeButton'"}},
        BrokenCase{"BoundElementLacksTheComponent",
                   R"({"panel": "TestPopup", "bindings": {"MainPopup": "Body"},
                       "root": {"children": [{"name": "Body"},
                                             {"name": "closeButton", "components": [{"type": "Probe"}]},
                                             {"name": "message", "components": [{"type": "Text"}]},
                                             {"name": "lights"}]}})",
                   {"field 'closeButton': element 'Broken/closeButton' has no Button"}},
        BrokenCase{"BadBindingPath",
                   R"({"panel": "TestPopup", "bindings": {"MainPopup": "Body/Nope"},
                       "root": {"children": [{"name": "closeButton", "components": [{"type": "Button"}]},
                                             {"name": "message", "components": [{"type": "Text"}]},
                                             {"name": "lights"}]}})",
                   {"field 'MainPopup': no element at path 'Body/Nope'"}},
        BrokenCase{"UnknownPanelClass",
                   R"({"panel": "NoSuchClass", "root": {}})",
                   {"unknown panel class 'NoSuchClass'"}},
        BrokenCase{"UnknownComponentAndBadFieldTogether",
                   R"({"root": {"children": [
                       {"name": "a", "components": [{"type": "Sparkle"}]},
                       {"name": "b", "components": [{"type": "Image", "fillAmount": "full"}]},
                       {"name": "c", "components": [{"type": "Text", "alignment": "middle"}]},
                       {"name": "d", "components": [{"type": "Button", "target": "nobody"}]}]}})",
                   {"element 'Broken/a': unknown component type 'Sparkle'",
                    "element 'Broken/b' component 'Image': field 'fillAmount': expected a number",
                    "element 'Broken/c' component 'Text': field 'alignment'",
                    "element 'Broken/d' component 'Button': field 'target': no element named "
                    "'nobody'"}},
        BrokenCase{"LayerOutOfRange", R"({"layer": 3, "root": {}})", {"field 'layer'"}},
        BrokenCase{"ChildWithoutName",
                   R"({"root": {"children": [{"stretch": true}]}})",
                   {"field 'root.children[0].name': missing"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutLoaderTest, UnknownFieldsAreWarnedAboutNotFatal) {
    // One misspelt field on the element and one in a component, because both places have to be
    // checked for unknown names.
    Write("UI/Typo", R"({"root": {"sizeDelta": [10, 10], "colour": "red",
                                  "components": [{"type": "Image", "fillAmout": 0.5}]}})");
    LogCapture log;
    // The layout is still built; the misspelt fields are left out and reported, unlike a known
    // field with a bad value, which makes the load fail.
    EXPECT_TRUE(Open("UI/Typo").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "element 'Typo': unknown field 'colour'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown field 'fillAmout'"));
}

}  // namespace
}  // namespace eng::ui
