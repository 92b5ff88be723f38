// LayoutDesc: a panel layout as read from assets/UI/<name>.json — the panel class, its layer,
// settings, bindings and the element tree (see docs/ui-layout-format.md).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/resources/RecordReader.h"

namespace eng::ui {

// One component of an element: its type name and its fields, read when the layout is built.
struct ComponentDesc {
    std::string type;
    nlohmann::json fields;  // the whole object, "type" included
    bool Read(RecordReader& r);
};

// Rect fields left out keep the RectTransform's defaults (or, with "stretch", the stretch).
struct ElementDesc {
    std::string name;  // required below the root; the root's defaults to the layout's name
    std::string tag;
    bool active = true;
    bool stretch = false;
    std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    std::optional<Vector3> scale;
    std::optional<float> rotation;
    std::vector<ComponentDesc> components;
    std::vector<ElementDesc> children;
    std::vector<std::string> keys;  // as written, for warnings about unknown ones

    bool Read(RecordReader& r);
};

// The number of panel layers (0 Menu, 1 Popup, 2 Top, in drawing order).
inline constexpr int kLayerCount = 3;

struct LayoutDesc {
    std::string panel;  // class name; empty: a plain tree with no panel component
    int layer = 0;
    nlohmann::json settings = nlohmann::json::object();
    nlohmann::json bindings = nlohmann::json::object();
    ElementDesc root;

    bool Read(RecordReader& r);
};

}  // namespace eng::ui
