/*
 * Builds a small canvas with a plate and a line of text, then lets the Toast component on its root
 * age, fade and destroy the whole object. The class-wide current_ points at the latest one so that
 * the next Show can remove it first. Text and plate are held by Ref and checked at each use.
 */
#include "game/online/Toast.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/UI.h"

namespace {

constexpr int kSortOrder = 9'500;
constexpr double kFade = 0.5;  // the last half second fades out
const eng::Color kPlate{0.05f, 0.07f, 0.15f, 0.9f};

}  // namespace

Toast& Toast::Show(eng::World& world, std::string text) {
    if (Toast* old = current_.Get())
        world.Destroy(old->gameObject());
    eng::GameObject& root = world.CreateGameObject("Toast");
    world.DontDestroyOnLoad(root);
    root.AddComponent<eng::ui::Canvas>().sortOrder = kSortOrder;
    eng::GameObject& plate = world.CreateGameObject("Plate", &root.transform());
    auto& rt = plate.AddComponent<eng::ui::RectTransform>();
    // Both anchors sit at the middle of the bottom edge, so the plate keeps its fixed size and
    // stays 150 units above that edge at any screen width.
    rt.anchorMin = rt.anchorMax = {0.5f, 0.0f};
    rt.anchoredPosition = {0, 150};
    rt.sizeDelta = {620, 64};
    auto& image = plate.AddComponent<eng::ui::Image>();
    image.color = kPlate;
    image.raycastTarget = false;
    eng::GameObject& line = world.CreateGameObject("Text", &plate.transform());
    auto& lrt = line.AddComponent<eng::ui::RectTransform>();
    lrt.anchorMin = {0, 0};
    // Stretched from corner to corner with no extra size, so the text area equals the plate.
    lrt.anchorMax = {1, 1};
    lrt.sizeDelta = {0, 0};
    auto& label = line.AddComponent<eng::ui::Text>();
    label.text = std::move(text);
    label.fontSize = 28;
    auto& toast = root.AddComponent<Toast>();
    toast.text_ = &label;
    toast.plate_ = &image;
    current_ = &toast;
    return toast;
}

const std::string& Toast::Message() const {
    // Static, so the returned reference stays valid when the text element is gone.
    static const std::string none;
    const eng::ui::Text* t = text_.Get();
    return t ? t->text : none;
}

void Toast::Update() {
    age_ += GetWorld().GetTime().UnscaledDeltaTime();
    // Full until age 2.0, then falling to zero at 2.5: at age 2.25 it is (2.5 - 2.25) / 0.5 = 0.5.
    // The clamp holds it at 1 before the fade and at 0 after a long frame.
    const float alpha = static_cast<float>(std::clamp((kSeconds - age_) / kFade, 0.0, 1.0));
    if (eng::ui::Text* t = text_.Get())
        t->color.a = alpha;
    // Scaled by the plate's own 0.9 so it starts from its normal look; at half fade it is 0.45.
    if (eng::ui::Image* p = plate_.Get())
        p->color.a = kPlate.a * alpha;
    if (age_ >= kSeconds)
        GetWorld().Destroy(gameObject());
}
