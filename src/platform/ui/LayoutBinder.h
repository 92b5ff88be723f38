// LayoutBinder: how a panel class or a layout component reads its fields from a layout — typed
// references to elements by name or path, and plain values — while the layout is being built.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/resources/RecordReader.h"

namespace eng::ui {

class LayoutBinder;

// Implemented by panel classes and by components built from layouts. BindLayout is called once,
// after the whole element tree (with every component) exists and before anything wakes, so Awake
// can rely on the bound fields and settings.
class LayoutBindable {
public:
    virtual ~LayoutBindable() = default;
    virtual void BindLayout(LayoutBinder& binder) = 0;
};

// A binder serves one panel (Mode::Panel) or one component entry (Mode::Component) of a layout.
//
// References: Bind(field, ref) resolves an element and reads the component T from it (or the
// object itself for T = GameObject). A panel's field is looked up in the layout's "bindings"
// first ("closeButton": "Body/Close"), else as an element named like the field. A component's
// field is the value of that key in the component's own entry ("target": "Icon"). A value with
// a '/' is a path (see FindPath), else a name found depth-first; either is relative to the layout
// root, and the root itself answers to its own name.
//
// Failures never throw: each is recorded with the field named, the field is left as it was, and
// the layout build then fails as a whole (every error is logged with the layout's name).
//
// A component's references may point anywhere in the layout, to components not built yet: they
// are filled once every component of the layout exists, still before anything wakes. So inside a
// component's BindLayout the refs read empty and Bind reports only what it can check at once.
class LayoutBinder {
public:
    enum class Mode { Panel, Component };

    LayoutBinder(Mode mode, std::string layout, int layer, GameObject& root, GameObject& element,
                 const nlohmann::json& fields, const nlohmann::json& bindings, std::string where);
    LayoutBinder(const LayoutBinder&) = delete;
    LayoutBinder& operator=(const LayoutBinder&) = delete;

    Mode GetMode() const { return mode_; }
    const std::string& Layout() const { return layout_; }
    int Layer() const { return layer_; }
    GameObject& Root() const { return *root_; }
    // The object the panel or component sits on.
    GameObject& Element() const { return *element_; }
    // The component's entry, or for a panel the layout's "settings": typed reads with the field
    // named in errors. Settings are optional by nature: read them with Optional.
    RecordReader& Fields() { return reader_; }
    const nlohmann::json& Raw() const { return reader_.Json(); }

    template <class T>
    bool Bind(std::string_view field, Ref<T>& out) {
        return BindImpl(field, out, true);
    }
    // As Bind, but a field with no value (component) or no element (panel) is no error and
    // leaves `out` as it was.
    template <class T>
    bool BindOptional(std::string_view field, Ref<T>& out) {
        return BindImpl(field, out, false);
    }
    // A list of elements: an array of names or paths; for a panel without one in "bindings", the
    // children (in order) of the element named like the field.
    template <class T>
    bool BindList(std::string_view field, std::vector<Ref<T>>& out) {
        if (mode_ == Mode::Component && !resolving_) {
            pending_.push_back([this, f = std::string(field), &out] { BindList(f, out); });
            return true;
        }
        std::vector<GameObject*> objects;
        if (!LocateList(field, objects))
            return false;
        std::vector<Ref<T>> refs;
        for (GameObject* o : objects) {
            T* t = As<T>(*o);
            if (!t) {
                MissingComponent(field, *o, typeid(T));
                return false;
            }
            refs.emplace_back(t);
        }
        out = std::move(refs);
        return true;
    }

    // A validation failure of the binder's own ("must be positive").
    void Fail(std::string_view field, std::string_view message);
    // Warns about keys of Fields() outside `known` ("type" is always known): a typo in a layout
    // should not pass in silence.
    void WarnUnknownFields(std::initializer_list<std::string_view> known) const;

    bool Ok() const { return errors_.empty() && reader_.Ok(); }
    // Fills the references a component asked for (the loader calls this once the layout's
    // components all exist); a no-op for a panel, whose references are filled at once.
    void ResolvePending();
    // Every failure so far, reader errors included, each naming the field.
    std::vector<std::string> Errors() const;

private:
    template <class T>
    static T* As(GameObject& o) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &o;
        } else {
            return o.GetComponent<T>();
        }
    }
    template <class T>
    bool BindImpl(std::string_view field, Ref<T>& out, bool required) {
        if (mode_ == Mode::Component && !resolving_) {
            pending_.push_back(
                [this, f = std::string(field), &out, required] { BindImpl(f, out, required); });
            return true;
        }
        GameObject* o = Locate(field, required);
        if (!o)
            return !required && Ok();
        T* t = As<T>(*o);
        if (!t) {
            MissingComponent(field, *o, typeid(T));
            return false;
        }
        out = t;
        return true;
    }

    GameObject* Locate(std::string_view field, bool required);
    bool LocateList(std::string_view field, std::vector<GameObject*>& out);
    GameObject* Resolve(std::string_view field, std::string_view reference);
    void MissingComponent(std::string_view field, const GameObject& o, const std::type_info& type);

    Mode mode_;
    std::string layout_;
    int layer_;
    GameObject* root_;
    GameObject* element_;
    const nlohmann::json* bindings_;
    RecordReader reader_;
    std::vector<std::string> errors_;
    std::vector<std::function<void()>> pending_;
    bool resolving_ = false;
};

}  // namespace eng::ui
