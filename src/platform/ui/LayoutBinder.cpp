/*
 * Finds the elements that a layout's fields refer to and gathers what goes wrong on the way.
 * Locate and LocateList choose the table for the mode, either the panel's bindings or the
 * component's own entry, and hand the reference to Resolve, which searches from the root.
 * Reference errors go to errors_ and value errors stay in the reader; Errors joins the two. A
 * component's binds wait in pending_, so its errors are complete only after ResolvePending has
 * run.
 */
#include "platform/ui/LayoutBinder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/log/Log.h"
#include "platform/ui/TreeSearch.h"

namespace eng::ui {
namespace {

// "eng::ui::Button" → "Button", for messages.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails the raw type name is used, so the message still names something.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

}  // namespace

LayoutBinder::LayoutBinder(Mode mode, std::string layout, int layer, GameObject& root,
                           GameObject& element, const nlohmann::json& fields,
                           const nlohmann::json& bindings, std::string where)
    : mode_(mode),
      layout_(std::move(layout)),
      layer_(layer),
      root_(&root),
      element_(&element),
      bindings_(&bindings),
      reader_(fields, std::move(where)) {}

void LayoutBinder::Fail(std::string_view field, std::string_view message) {
    reader_.Fail(field, message);
}

// The queued calls hold `this` and references to the component's own fields, so the binder and the
// component must still be alive at the same addresses. With resolving_ set, BindImpl and BindList
// do the search instead of queueing themselves again.
void LayoutBinder::ResolvePending() {
    resolving_ = true;
    // Moved to a local so that the loop does not walk pending_ itself; the clear makes the
    // moved-from list surely empty.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& fn : pending)
        fn();
    resolving_ = false;
}

std::vector<std::string> LayoutBinder::Errors() const {
    std::vector<std::string> out = errors_;
    if (!reader_.Ok())
        out.insert(out.begin(), reader_.Error());
    return out;
}

void LayoutBinder::WarnUnknownFields(std::initializer_list<std::string_view> known) const {
    const nlohmann::json& fields = reader_.Json();
    if (!fields.is_object())
        return;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type" || std::find(known.begin(), known.end(), key) != known.end())
            continue;
        Log::Warning("UI layout '{}': {}: unknown field '{}' (ignored)", layout_, reader_.Source(),
                     key);
    }
}

// The root is compared before its descendants are searched, so it wins over an element below it
// with the same name. A null result has already been recorded as an error.
GameObject* LayoutBinder::Resolve(std::string_view field, std::string_view reference) {
    GameObject* found = nullptr;
    if (reference.find('/') != std::string_view::npos) {
        found = FindPath(*root_, reference);
    } else if (root_->name == reference) {
        found = root_;
    } else {
        found = FindDescendant(*root_, reference);
    }
    if (!found) {
        errors_.push_back(fmt::format(
            "{}: field '{}': no element {} '{}'", reader_.Source(), field,
            reference.find('/') != std::string_view::npos ? "at path" : "named", reference));
    }
    return found;
}

GameObject* LayoutBinder::Locate(std::string_view field, bool required) {
    const nlohmann::json& table = mode_ == Mode::Panel ? *bindings_ : reader_.Json();
    // A table that is not an object counts as one without the field.
    const auto it = table.is_object() ? table.find(field) : table.end();
    if (it != table.end()) {
        if (!it->is_string()) {
            errors_.push_back(fmt::format("{}: field '{}': expected an element name or path",
                                          reader_.Source(), field));
            return nullptr;
        }
        // A reference that is written down must resolve, even for an optional field: BindOptional
        // forgives only an absent one.
        return Resolve(field, it->get_ref<const std::string&>());
    }
    if (mode_ == Mode::Component) {
        if (required)
            errors_.push_back(fmt::format("{}: field '{}': missing", reader_.Source(), field));
        return nullptr;
    }
    // Searched here and not through Resolve, which would record an error for a missing element.
    if (!required) {
        if (root_->name == field)
            return root_;
        return FindDescendant(*root_, field);
    }
    return Resolve(field, field);
}

// Stops at the first bad entry, when `out` may already hold earlier ones. BindList passes a local
// vector, so the caller's references stay as they were.
bool LayoutBinder::LocateList(std::string_view field, std::vector<GameObject*>& out) {
    const nlohmann::json& table = mode_ == Mode::Panel ? *bindings_ : reader_.Json();
    const auto it = table.is_object() ? table.find(field) : table.end();
    if (it != table.end()) {
        if (!it->is_array()) {
            errors_.push_back(fmt::format("{}: field '{}': expected a list of element names",
                                          reader_.Source(), field));
            return false;
        }
        for (const nlohmann::json& entry : *it) {
            if (!entry.is_string()) {
                errors_.push_back(fmt::format("{}: field '{}': expected a list of element names",
                                              reader_.Source(), field));
                return false;
            }
            GameObject* o = Resolve(field, entry.get_ref<const std::string&>());
            if (!o)
                return false;
            out.push_back(o);
        }
        return true;
    }
    if (mode_ == Mode::Component) {
        errors_.push_back(fmt::format("{}: field '{}': missing", reader_.Source(), field));
        return false;
    }
    GameObject* holder = Resolve(field, field);
    if (!holder)
        return false;
    // An element without children gives an empty list, which counts as success.
    for (Transform* c : holder->transform().Children())
        out.push_back(&c->gameObject());
    return true;
}

void LayoutBinder::MissingComponent(std::string_view field, const GameObject& o,
                                    const std::type_info& type) {
    errors_.push_back(fmt::format("{}: field '{}': element '{}' has no {}", reader_.Source(), field,
                                  PathOf(o, root_), ShortTypeName(type)));
}

}  // namespace eng::ui
