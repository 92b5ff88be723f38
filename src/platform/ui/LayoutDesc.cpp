/*
 * Reads layout JSON into the plain descriptions that LayoutLoader builds from. LayoutDesc::Read
 * checks the top-level fields and then descends into the root element, whose children and
 * components are read in turn. Errors gather on the reader, so several reads run in a row before
 * one check of Ok.
 */
#include "platform/ui/LayoutDesc.h"

#include "platform/ui/LayoutValues.h"

namespace eng::ui {
namespace {

// An absent field leaves the optional empty, which tells ApplyRect to keep the default.
template <class T>
bool ReadOptionalVector(RecordReader& r, std::string_view name, std::optional<T>& out) {
    if (!r.Has(name))
        return r.Ok();
    T value{};
    if constexpr (std::is_same_v<T, Vector2>) {
        if (!ReadVector2(r, name, value))
            return false;
    } else {
        // ReadVector3 keeps z when only two numbers are given, so a scale of [2, 3] becomes (2, 3,
        // 1).
        value = Vector3::One();
        if (!ReadVector3(r, name, value))
            return false;
    }
    out = value;
    return true;
}

}  // namespace

bool ComponentDesc::Read(RecordReader& r) {
    if (!r.Field("type", type))
        return false;
    // Keeps a copy of the whole entry, because the component's factory reads its fields only when
    // the layout is built.
    fields = r.Json();
    return true;
}

bool ElementDesc::Read(RecordReader& r) {
    r.Optional("name", name, std::string{});
    r.Optional("tag", tag, std::string{});
    r.Optional("active", active, true);
    r.Optional("stretch", stretch, false);
    ReadOptionalVector(r, "anchorMin", anchorMin);
    ReadOptionalVector(r, "anchorMax", anchorMax);
    ReadOptionalVector(r, "pivot", pivot);
    ReadOptionalVector(r, "anchoredPosition", anchoredPosition);
    ReadOptionalVector(r, "sizeDelta", sizeDelta);
    ReadOptionalVector(r, "scale", scale);
    if (r.Has("rotation")) {
        float degrees = 0;
        if (r.Field("rotation", degrees))
            rotation = degrees;
    }
    r.Optional("components", components, {});
    r.Optional("children", children, {});
    if (!r.Ok())
        return false;
    // Checked by the parent, since an element cannot tell whether it is the root, which may go
    // unnamed. A nameless second child is reported as "children[1].name".
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].name.empty())
            return r.Fail("children[" + std::to_string(i) + "].name", "missing");
    }
    for (const auto& [key, value] : r.Json().items())
        keys.push_back(key);
    return true;
}

bool LayoutDesc::Read(RecordReader& r) {
    r.Optional("panel", panel, std::string{});
    r.Optional("layer", layer, 0);
    if (r.Ok() && (layer < 0 || layer >= kLayerCount))
        return r.Fail("layer", "must be 0 (Menu), 1 (Popup) or 2 (Top)");
    // Both are looked up by key later, so another JSON type is refused here; when absent they stay
    // empty objects.
    for (const char* key : {"settings", "bindings"}) {
        if (r.Has(key) && !r.Json().at(key).is_object())
            return r.Fail(key, "expected an object");
    }
    if (r.Has("settings"))
        settings = r.Json().at("settings");
    if (r.Has("bindings"))
        bindings = r.Json().at("bindings");
    return r.Nested("root", root) && r.Ok();
}

}  // namespace eng::ui
