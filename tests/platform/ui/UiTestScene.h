// A canvas in a TestWorld and short ways to put boxes, images and buttons on it, for the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/UI.h"
#include "support/TestWorld.h"

namespace eng::ui::test {

// Rect fields of one element; the defaults are a RectTransform's own.
struct RectSetup {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
    Vector3 scale = Vector3::One();
    float rotation = 0;
};

// Anchored and pivoted at the parent's lower-left corner, so `r` reads in parent units.
inline RectSetup At(Rect r) {
    return {{0, 0}, {0, 0}, {0, 0}, r.Min(), r.Size()};
}

inline RectSetup Stretched() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

class UiScene {
public:
    explicit UiScene(Vector2 screen = {1280, 720},
                     std::filesystem::path assets = CLASHLINE_ASSET_DIR)
        : tw_(12345, std::move(assets)), ui_(UISystem::Of(tw_.World())) {
        ui_.SetScreenSize(screen);
        GameObject& root = tw_.World().CreateGameObject("Canvas");
        canvas_ = &root.AddComponent<Canvas>();
    }

    TestWorld& Tw() { return tw_; }
    World& W() { return tw_.World(); }
    UISystem& Ui() { return ui_; }
    UIEventSystem& Events() { return ui_.Events(); }
    Canvas& MainCanvas() { return *canvas_; }
    GameObject& Root() { return canvas_->gameObject(); }

    // A second root canvas (drawn above the first unless sortOrder says otherwise).
    Canvas& AddCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& root = W().CreateGameObject(name);
        Canvas& c = root.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    GameObject& Add(const std::string& name, GameObject* parent, const RectSetup& s) {
        GameObject& o = W().CreateGameObject(name, &(parent ? *parent : Root()).transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = s.anchorMin;
        rt.anchorMax = s.anchorMax;
        rt.pivot = s.pivot;
        rt.anchoredPosition = s.position;
        rt.sizeDelta = s.size;
        o.transform().localScale = s.scale;
        o.transform().localRotation = s.rotation;
        return o;
    }

    Image& AddImage(const std::string& name, GameObject* parent, const RectSetup& s,
                    std::string sprite = "") {
        Image& image = Add(name, parent, s).AddComponent<Image>();
        image.sprite = std::move(sprite);
        return image;
    }

    // An image with a button on it; `clicks` (if given) counts its clicks.
    Button& AddButton(const std::string& name, GameObject* parent, const RectSetup& s,
                      int* clicks = nullptr) {
        Image& image = AddImage(name, parent, s, name);
        Button& b = image.gameObject().AddComponent<Button>();
        if (clicks)
            b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Down and up at one point.
    void Tap(Vector2 at, int pointer = 0) {
        Events().PointerDown(pointer, at);
        Events().PointerUp(pointer, at);
    }

private:
    TestWorld tw_;
    UISystem& ui_;
    Canvas* canvas_ = nullptr;
};

// Rects agree to a small fraction of a pixel (canvas scales like 768/720 are not exact).
inline ::testing::AssertionResult Near(const Rect& got, const Rect& want, float eps = 1e-3f) {
    auto close = [eps](float a, float b) { return std::fabs(a - b) <= eps * (1 + std::fabs(b)); };
    if (close(got.x, want.x) && close(got.y, want.y) && close(got.width, want.width) &&
        close(got.height, want.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.width << " x " << got.height
           << "), want (" << want.x << ", " << want.y << ", " << want.width << " x " << want.height
           << ")";
}

}  // namespace eng::ui::test
