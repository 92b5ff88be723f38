/*
 * Lets the player rearrange the touch controls on previews copied from the match panel's own
 * layout. Awake wires the buttons and builds the previews, and Init loads the current layout into
 * working_ and draws it. Presses and drags reach the editor through a handle on each preview,
 * while the size and opacity buttons act on the selected control. Every edit goes into working_
 * first; Commit then passes it to TouchSettings and reads it back. What is drawn comes from
 * working_, falling back to the rest values in items_.
 */
#include "game/match/TouchLayoutEditor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "game/audio/AudioController.h"
#include "game/ui/PanelNames.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UISystem.h"

namespace {

// Replaces the image's own colour instead of blending with it, so Show needs the remembered rest
// colour to undo a selection.
constexpr eng::Color kSelectedTint{1.0f, 0.88f, 0.4f, 1.0f};

void PlayClick() {
    if (AudioController* audio = AudioController::Ins())
        audio->PlaySound(SoundName::ButtonClick);
}

void OnClick(eng::ui::Button* button, std::function<void()> fn) {
    // A button missing from the layout is skipped, and the rest of the page still works.
    if (button)
        button->onClick.AddListener(std::move(fn));
}

// One preview control: a press selects it, a drag moves it.
class PreviewHandle final : public eng::Behaviour, public eng::ui::PointerHandler {
public:
    // Checked on each event, so a preview whose editor is gone ignores input.
    eng::Ref<TouchLayoutEditor> editor;
    std::string control;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const eng::ui::PointerEvent&) override {
        if (TouchLayoutEditor* e = editor.Get())
            e->Select(control);
    }
    bool HandlesDrag() const override { return true; }
    void OnDrag(const eng::ui::PointerEvent& event) override {
        // The delta is passed on in screen units; Drag converts it to canvas units.
        if (TouchLayoutEditor* e = editor.Get())
            e->Drag(control, event.delta);
    }
    // The settings are written once, when the drag ends, while the moves before it change only the
    // preview and working_.
    void OnEndDrag(const eng::ui::PointerEvent&) override {
        if (TouchLayoutEditor* e = editor.Get())
            e->Commit();
    }
};

// The element named `name` in the tree, depth-first; null when absent.
const eng::ui::ElementDesc* FindDesc(const eng::ui::ElementDesc& root, std::string_view name) {
    // The root's own name is not tested. A child is compared before its subtree, and that subtree
    // is searched before the next sibling, so the first match in that order wins.
    for (const eng::ui::ElementDesc& child : root.children) {
        if (child.name == name)
            return &child;
        if (const eng::ui::ElementDesc* found = FindDesc(child, name))
            return found;
    }
    return nullptr;
}

// The element with its images only: it looks the same and does nothing.
eng::ui::ElementDesc ImagesOnly(const eng::ui::ElementDesc& desc) {
    eng::ui::ElementDesc copy = desc;
    // A control may be switched off in the match layout, but its preview must still be visible.
    copy.active = true;
    // Dropping everything but images removes the buttons and scripts, so a preview cannot trigger
    // what the real control does.
    std::erase_if(copy.components,
                  [](const eng::ui::ComponentDesc& c) { return c.type != "Image"; });
    // The plain copy brought the children along unfiltered. They are rebuilt one by one so that
    // the filter reaches every level.
    copy.children.clear();
    for (const eng::ui::ElementDesc& child : desc.children)
        copy.children.push_back(ImagesOnly(child));
    return copy;
}

}  // namespace

void TouchLayoutEditor::Register(eng::ui::LayoutLoader& loader) {
    // Makes a repeated call harmless: the class is registered once per loader.
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<TouchLayoutEditor>(std::string(kPanelClass));
}

void TouchLayoutEditor::BindLayout(eng::ui::LayoutBinder& binder) {
    SettingsPage::BindLayout(binder);
    binder.Bind("preview", preview);
    binder.Bind("selectedText", selectedText);
    binder.Bind("sizeText", sizeText);
    binder.Bind("opacityText", opacityText);
    binder.Bind("sizeMinus", sizeMinus);
    binder.Bind("sizePlus", sizePlus);
    binder.Bind("opacityMinus", opacityMinus);
    binder.Bind("opacityPlus", opacityPlus);
    binder.Bind("resetButton", resetButton);
    binder.Bind("doneButton", doneButton);
}

void TouchLayoutEditor::Awake() {
    OnClick(sizeMinus.Get(), [this] { ChangeSize(-kStep); });
    OnClick(sizePlus.Get(), [this] { ChangeSize(kStep); });
    OnClick(opacityMinus.Get(), [this] { ChangeOpacity(-kStep); });
    OnClick(opacityPlus.Get(), [this] { ChangeOpacity(kStep); });
    OnClick(resetButton.Get(), [this] { OnResetClick(); });
    OnClick(doneButton.Get(), [this] { OnDoneClick(); });
    BuildPreviews();
}

// Builds the previews from the same layout the match uses, so their rest places and looks follow
// any change to that panel. If the layout, the parent or the build is missing, items_ stays empty
// and the page opens without previews.
void TouchLayoutEditor::BuildPreviews() {
    eng::ui::LayoutLoader& loader = eng::ui::UISystem::Of(GetWorld()).Loader();
    const auto match = loader.Load("UI/" + std::string(PanelNames::GAME_PLAY_UI));
    eng::ui::RectTransform* parent = preview.Get();
    if (!match || !parent) {
        eng::Log::Error("TouchLayoutEditor: no match panel layout to show the controls from");
        return;
    }
    auto desc = std::make_shared<eng::ui::LayoutDesc>();
    desc->root.name = "controls";
    // The controls are lifted out of wherever they sit in the match panel and become direct
    // children of this root. It stretches so that their anchors work against the whole preview
    // area.
    desc->root.stretch = true;
    for (std::string_view name : TouchSettings::ControlNames()) {
        if (const eng::ui::ElementDesc* control = FindDesc(match->desc->root, name))
            desc->root.children.push_back(ImagesOnly(*control));
    }
    const auto built = loader.Build({match->path + " (controls)", desc}, &parent->transform());
    if (!built || !built->root) {
        eng::Log::Error("TouchLayoutEditor: the controls could not be built");
        return;
    }
    for (std::string_view name : TouchSettings::ControlNames()) {
        // The build hands back only its root, so each control is looked up again by name; names
        // that were not in the match layout are skipped here too.
        eng::GameObject* object = eng::ui::FindDescendant(*built->root.Get(), name);
        if (!object)
            continue;
        auto& handle = object->AddComponent<PreviewHandle>();
        handle.editor = this;
        handle.control = std::string(name);
        // Show sets the opacity through this group, which fades the control together with its
        // child images.
        object->AddComponent<eng::ui::CanvasGroup>();
        const auto* image = object->GetComponent<eng::ui::Image>();
        items_.push_back(
            {std::string(name), object, eng::ui::RectTransform::Of(*object).anchoredPosition,
             object->transform().localScale, image ? image->color : eng::Color{1, 1, 1, 1}});
    }
}

void TouchLayoutEditor::Init(const API::UI::UIParams& parameters) {
    SettingsPage::Init(parameters);
    // Starting from the current settings with no selection means nothing is carried over from an
    // earlier visit to the page.
    working_ = TouchSettings::Of(GetWorld()).Layout();
    selected_.reset();
    // The images have their layout's colours once the whole tree is built.
    for (Item& item : items_) {
        const eng::GameObject* o = item.object.Get();
        const auto* image = o ? o->GetComponent<eng::ui::Image>() : nullptr;
        if (image && !item.restColor)
            item.restColor = image->color;
    }
    ShowAll();
}

eng::GameObject* TouchLayoutEditor::Preview(std::string_view control) const {
    for (const Item& item : items_) {
        if (item.name == control)
            return item.object.Get();
    }
    return nullptr;
}

// The result points into items_, so it must not be kept while items are being added. Null means
// that no preview was built for that name.
TouchLayoutEditor::Item* TouchLayoutEditor::Find(std::string_view control) {
    for (Item& item : items_) {
        if (item.name == control)
            return &item;
    }
    return nullptr;
}

TouchPlacement TouchLayoutEditor::PlacementOf(const Item& item) const {
    const auto it = working_.find(item.name);
    // A control never edited has no entry and stands at its rest place with scale 1 and opacity 1.
    // The edit methods start from this value, so a first change of opacity alone also stores the
    // rest position and scale.
    return it != working_.end() ? it->second : TouchPlacement{item.restPosition, 1, 1};
}

void TouchLayoutEditor::Show(const Item& item) {
    eng::GameObject* o = item.object.Get();
    if (!o)
        return;
    const TouchPlacement p = PlacementOf(item);
    eng::ui::RectTransform::Of(*o).anchoredPosition = p.position;
    // Always computed from the rest scale, so drawing twice changes nothing: a rest scale of 1
    // with factor 1.2 stays at 1.2.
    o->transform().localScale = {item.restScale.x * p.scale, item.restScale.y * p.scale,
                                 item.restScale.z};
    if (auto* group = o->GetComponent<eng::ui::CanvasGroup>())
        group->alpha = p.opacity;
    // An empty selection equals no name, so without one every image gets its rest colour back.
    if (auto* image = o->GetComponent<eng::ui::Image>())
        image->color = selected_ == item.name ? kSelectedTint
                                              : item.restColor.value_or(eng::Color{1, 1, 1, 1});
}

void TouchLayoutEditor::ShowAll() {
    for (const Item& item : items_)
        Show(item);
    ShowSelection();
}

void TouchLayoutEditor::ShowSelection() {
    const Item* item = selected_ ? Find(*selected_) : nullptr;
    if (eng::ui::Text* t = selectedText.Get())
        t->text = item ? std::string(TouchSettings::ControlLabel(item->name))
                       : std::string(kNothingSelected);
    // With nothing selected the texts show the values of a default placement, and the four buttons
    // below are disabled.
    const TouchPlacement p = item ? PlacementOf(*item) : TouchPlacement{};
    if (eng::ui::Text* t = sizeText.Get())
        t->text = fmt::format("SIZE {}%", static_cast<int>(std::lround(p.scale * 100)));
    if (eng::ui::Text* t = opacityText.Get())
        t->text = fmt::format("OPACITY {}%", static_cast<int>(std::lround(p.opacity * 100)));
    for (const auto* button : {&sizeMinus, &sizePlus, &opacityMinus, &opacityPlus}) {
        if (eng::ui::Button* b = button->Get())
            b->interactable = item != nullptr;
    }
}

void TouchLayoutEditor::Select(std::string_view control) {
    if (!Find(control))
        return;
    selected_ = std::string(control);
    // Redraws all previews, not just the new one, because the control selected before has to lose
    // its tint.
    ShowAll();
}

void TouchLayoutEditor::Drag(std::string_view control, eng::Vector2 delta) {
    Item* item = Find(control);
    eng::GameObject* o = item ? item->object.Get() : nullptr;
    if (!o)
        return;
    auto& rect = eng::ui::RectTransform::Of(*o);
    const eng::ui::Canvas* canvas = rect.GetCanvas();
    // Screen units per canvas unit. At a factor of 2, a drag of 10 moves the control by 5. Without
    // a usable canvas it counts as 1, which also avoids a division by zero.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    rect.anchoredPosition = rect.anchoredPosition + delta * (1 / scale);
    // Back inside the screen, whole, and below the toolbar (where the match's top row is).
    const eng::Vector2 screen = eng::ui::UISystem::Of(GetWorld()).ScreenSize();
    float top = screen.y;
    if (eng::ui::RectTransform* bar = MainPopup.Get())
        top = std::min(top, bar->CanvasRect().YMin());
    // Read after the move, since the push below corrects the place the control has just been
    // dragged to.
    const eng::ui::Rect r = rect.CanvasRect();
    eng::Vector2 push{0, 0};
    // The push is the distance back to the edge that was crossed: a left edge at -12 gives 12, and
    // a right edge at 1300 on a screen 1280 wide gives -20. If both sides stick out, the left one
    // wins, and in the same way the bottom wins over the top.
    push.x = r.XMin() < 0 ? -r.XMin() : (r.XMax() > screen.x ? screen.x - r.XMax() : 0);
    push.y = r.YMin() < 0 ? -r.YMin() : (r.YMax() > top ? top - r.YMax() : 0);
    rect.anchoredPosition = rect.anchoredPosition + push * (1 / scale);
    // Only the position is replaced, so a size or opacity chosen earlier survives the drag. The
    // entry stays in working_ until the drag ends and Commit runs.
    TouchPlacement p = PlacementOf(*item);
    p.position = rect.anchoredPosition;
    working_[item->name] = p;
}

void TouchLayoutEditor::Commit() {
    TouchSettings::Of(GetWorld()).SetLayout(working_);
    // Read back so that later edits start from what the settings really hold, not from what was
    // sent to them.
    working_ = TouchSettings::Of(GetWorld()).Layout();
}

void TouchLayoutEditor::ChangeSize(float by) {
    // Find can fail even with a selection, so both cases leave before the click sound.
    Item* item = selected_ ? Find(*selected_) : nullptr;
    if (!item)
        return;
    PlayClick();
    TouchPlacement p = PlacementOf(*item);
    // At a limit the value stays put, but the click still sounds and the same layout is committed
    // again.
    p.scale = std::clamp(p.scale + by, TouchSettings::kMinScale, TouchSettings::kMaxScale);
    working_[item->name] = p;
    // Commit comes before the redraw, so the preview and the percentage show the layout as the
    // settings returned it.
    Commit();
    ShowAll();
}

void TouchLayoutEditor::ChangeOpacity(float by) {
    Item* item = selected_ ? Find(*selected_) : nullptr;
    if (!item)
        return;
    PlayClick();
    // Works as in ChangeSize: the whole placement is taken, one value is stepped within its
    // limits, and the entry is stored complete.
    TouchPlacement p = PlacementOf(*item);
    p.opacity = std::clamp(p.opacity + by, TouchSettings::kMinOpacity, TouchSettings::kMaxOpacity);
    working_[item->name] = p;
    Commit();
    ShowAll();
}

void TouchLayoutEditor::OnResetClick() {
    PlayClick();
    TouchSettings::Of(GetWorld()).ResetLayout();
    // With no entries left, PlacementOf returns the rest values for every control. The settings
    // have already been reset above, so no Commit is needed. The selection stays, and its texts go
    // back to 100%.
    working_.clear();
    ShowAll();
}

// Nothing is written here, because size and opacity steps, finished drags and the reset have each
// updated the settings already.
void TouchLayoutEditor::OnDoneClick() {
    PlayClick();
    CloseToPrevious();
}
