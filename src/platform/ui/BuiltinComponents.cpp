/*
 * Registers the built-in UI components with a LayoutLoader, each as a name and a function that
 * builds the component from a layout record. The reader functions share one shape: add the
 * component to the object, pass the binder the list of known field names, then read the fields
 * into the component's members. Most reads pass the member's present value as the default too, so
 * defaults live in the component classes and not here. A new field must be added in two places,
 * the list of names and the reads below it.
 */
#include "platform/ui/BuiltinComponents.h"

#include <array>
#include <span>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace eng::ui {
namespace {

// These tables pair the spelling used in layouts with the enum value. Changing a string breaks
// layouts that use it, while the C++ enumerator can be renamed freely. The array size is written
// by hand and must grow with each new entry.
constexpr std::array<EnumName<ImageType>, 2> kImageTypes{{
    {"simple", ImageType::Simple},
    {"filled", ImageType::Filled},
}};
constexpr std::array<EnumName<FillOrigin>, 2> kFillOrigins{{
    {"left", FillOrigin::Left},
    {"right", FillOrigin::Right},
}};
// The vertical part of the name comes first, then the horizontal one: "upperLeft", not
// "leftUpper".
constexpr std::array<EnumName<TextAlignment>, 9> kAlignments{{
    {"upperLeft", TextAlignment::UpperLeft},
    {"upperCenter", TextAlignment::UpperCenter},
    {"upperRight", TextAlignment::UpperRight},
    {"middleLeft", TextAlignment::MiddleLeft},
    {"middleCenter", TextAlignment::MiddleCenter},
    {"middleRight", TextAlignment::MiddleRight},
    {"lowerLeft", TextAlignment::LowerLeft},
    {"lowerCenter", TextAlignment::LowerCenter},
    {"lowerRight", TextAlignment::LowerRight},
}};
constexpr std::array<EnumName<ScrollDirection>, 2> kDirections{{
    {"vertical", ScrollDirection::Vertical},
    {"horizontal", ScrollDirection::Horizontal},
}};
constexpr std::array<EnumName<SnapAlign>, 2> kSnapAligns{{
    {"start", SnapAlign::Start},
    {"center", SnapAlign::Center},
}};
constexpr std::array<EnumName<GridFit>, 4> kGridFits{{
    {"none", GridFit::None},
    {"vertical", GridFit::Vertical},
    {"horizontal", GridFit::Horizontal},
    {"both", GridFit::Both},
}};
constexpr std::array<EnumName<ScaleMode>, 5> kScaleModes{{
    {"constantPixelSize", ScaleMode::ConstantPixelSize},
    {"matchWidth", ScaleMode::MatchWidth},
    {"matchHeight", ScaleMode::MatchHeight},
    {"expand", ScaleMode::Expand},
    {"shrink", ScaleMode::Shrink},
}};

// Turns tables of different sizes into one span type by deducing N. The span does not own the
// entries, so pass only arrays that outlive it, as the constexpr tables above do.
template <class E, std::size_t N>
std::span<const EnumName<E>> Names(const std::array<EnumName<E>, N>& table) {
    return {table.data(), table.size()};
}

// "enabled", which every built-in behaviour takes.
void ReadEnabled(LayoutBinder& b, Behaviour& behaviour) {
    bool enabled = true;
    // SetEnabled is called only when the read returns true and the value is false; otherwise the
    // behaviour keeps the state it was created with.
    if (b.Fields().Optional("enabled", enabled, true) && !enabled)
        behaviour.SetEnabled(false);
}

void ReadImage(GameObject& o, LayoutBinder& b) {
    // Added before any field is read, because the new component's own values serve as the defaults
    // below.
    Image& c = o.AddComponent<Image>();
    RecordReader& r = b.Fields();
    // Has to name every field this function takes, "enabled" included although ReadEnabled reads
    // it.
    b.WarnUnknownFields({"enabled", "sprite", "color", "imageType", "fillAmount", "fillOrigin",
                         "grey", "raycastTarget"});
    ReadEnabled(b, c);
    // The member appears twice, first as the destination and then as the default, so a layout
    // without the field leaves it as it was.
    r.Optional("sprite", c.sprite, c.sprite);
    ReadColor(r, "color", c.color);
    // Enum fields take a table as a further argument, which limits them to the names listed there.
    r.Optional("imageType", c.type, c.type, Names(kImageTypes));
    r.Optional("fillAmount", c.fillAmount, c.fillAmount);
    r.Optional("fillOrigin", c.fillOrigin, c.fillOrigin, Names(kFillOrigins));
    r.Optional("grey", c.grey, c.grey);
    r.Optional("raycastTarget", c.raycastTarget, c.raycastTarget);
}

void ReadText(GameObject& o, LayoutBinder& b) {
    Text& c = o.AddComponent<Text>();
    RecordReader& r = b.Fields();
    b.WarnUnknownFields(
        {"enabled", "text", "font", "fontSize", "alignment", "color", "richText", "raycastTarget"});
    ReadEnabled(b, c);
    r.Optional("text", c.text, c.text);
    r.Optional("font", c.font, c.font);
    r.Optional("fontSize", c.fontSize, c.fontSize);
    r.Optional("alignment", c.alignment, c.alignment, Names(kAlignments));
    // ReadColor is given no separate default; c.color goes in already holding the component's own.
    ReadColor(r, "color", c.color);
    r.Optional("richText", c.richText, c.richText);
    r.Optional("raycastTarget", c.raycastTarget, c.raycastTarget);
}

void ReadButton(GameObject& o, LayoutBinder& b) {
    Button& c = o.AddComponent<Button>();
    RecordReader& r = b.Fields();
    b.WarnUnknownFields(
        {"enabled", "interactable", "target", "normalColor", "pressedColor", "disabledColor"});
    ReadEnabled(b, c);
    r.Optional("interactable", c.interactable, c.interactable);
    // The layout field is "target" but the member is targetGraphic. It goes through the binder
    // rather than the record reader, as does "content" of a ScrollList.
    b.BindOptional("target", c.targetGraphic);
    ReadColor(r, "normalColor", c.normalColor);
    ReadColor(r, "pressedColor", c.pressedColor);
    ReadColor(r, "disabledColor", c.disabledColor);
}

void ReadPressArea(GameObject& o, LayoutBinder& b) {
    PressArea& c = o.AddComponent<PressArea>();
    b.WarnUnknownFields({"enabled", "interactable"});
    ReadEnabled(b, c);
    b.Fields().Optional("interactable", c.interactable, c.interactable);
}

void ReadScrollList(GameObject& o, LayoutBinder& b) {
    ScrollList& c = o.AddComponent<ScrollList>();
    RecordReader& r = b.Fields();
    b.WarnUnknownFields(
        {"enabled", "direction", "content", "snap", "snapAlign", "snapDuration", "clip"});
    ReadEnabled(b, c);
    r.Optional("direction", c.direction, c.direction, Names(kDirections));
    b.BindOptional("content", c.content);
    r.Optional("snap", c.snap, c.snap);
    // The alignment and duration are read whether or not `snap` is set, so a layout may give them
    // while snapping is off.
    r.Optional("snapAlign", c.snapAlign, c.snapAlign, Names(kSnapAligns));
    r.Optional("snapDuration", c.snapDuration, c.snapDuration);
    r.Optional("clip", c.clip, c.clip);
}

void ReadGridLayout(GameObject& o, LayoutBinder& b) {
    GridLayout& c = o.AddComponent<GridLayout>();
    RecordReader& r = b.Fields();
    // There is no "enabled" here and no call to ReadEnabled; the two go together, so add both or
    // neither. ReadCanvasGroup is the same.
    b.WarnUnknownFields({"cellSize", "spacing", "columns", "rows", "padding", "fit"});
    ReadVector2(r, "cellSize", c.cellSize);
    ReadVector2(r, "spacing", c.spacing);
    r.Optional("columns", c.columns, c.columns);
    r.Optional("rows", c.rows, c.rows);
    // Field takes no default, so it is tried only when the record has "padding"; otherwise
    // c.padding keeps its own value.
    if (r.Has("padding")) {
        std::vector<float> p;
        if (r.Field("padding", p)) {
            // Exactly four numbers, both horizontal sides first: 8, 8, 4, 2 means left 8, right 8,
            // top 4, bottom 2. With three numbers c.padding is left alone and the error is
            // reported against the field.
            if (p.size() == 4) {
                c.padding = {p[0], p[1], p[2], p[3]};
            } else {
                r.Fail("padding", "expected 4 numbers: left, right, top, bottom");
            }
        }
    }
    r.Optional("fit", c.fit, c.fit, Names(kGridFits));
}

void ReadCanvasGroup(GameObject& o, LayoutBinder& b) {
    CanvasGroup& c = o.AddComponent<CanvasGroup>();
    RecordReader& r = b.Fields();
    b.WarnUnknownFields({"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
    r.Optional("alpha", c.alpha, c.alpha);
    r.Optional("interactable", c.interactable, c.interactable);
    r.Optional("blocksRaycasts", c.blocksRaycasts, c.blocksRaycasts);
    r.Optional("ignoreParentGroups", c.ignoreParentGroups, c.ignoreParentGroups);
}

void ReadCanvas(GameObject& o, LayoutBinder& b) {
    Canvas& c = o.AddComponent<Canvas>();
    RecordReader& r = b.Fields();
    b.WarnUnknownFields(
        {"enabled", "referenceResolution", "scaleMode", "constantScale", "sortOrder"});
    ReadEnabled(b, c);
    ReadVector2(r, "referenceResolution", c.referenceResolution);
    r.Optional("scaleMode", c.scaleMode, c.scaleMode, Names(kScaleModes));
    // Read whatever the scale mode is; nothing here checks that the two fit together.
    r.Optional("constantScale", c.constantScale, c.constantScale);
    r.Optional("sortOrder", c.sortOrder, c.sortOrder);
}

}  // namespace

// Call this before loading layouts that use these components. The strings are the names layouts
// refer to and are independent of the C++ class names, so a class can be renamed without touching
// layouts, but a string cannot.
void RegisterBuiltinComponents(LayoutLoader& loader) {
    loader.RegisterComponent("Image", ReadImage);
    loader.RegisterComponent("Text", ReadText);
    loader.RegisterComponent("Button", ReadButton);
    loader.RegisterComponent("PressArea", ReadPressArea);
    loader.RegisterComponent("ScrollList", ReadScrollList);
    loader.RegisterComponent("GridLayout", ReadGridLayout);
    loader.RegisterComponent("CanvasGroup", ReadCanvasGroup);
    loader.RegisterComponent("Canvas", ReadCanvas);
}

}  // namespace eng::ui
