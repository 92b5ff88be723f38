/*
 * Reads vectors and colours from a record and reports malformed ones on its reader. The readers
 * follow one pattern: an absent field returns r.Ok(), so an earlier error on the same reader still
 * gives false, and `out` is written only once the whole value has passed. Number arrays go through
 * ReadNumbers, whose count check makes the indexing afterwards valid.
 */
#include "platform/ui/LayoutValues.h"

#include <vector>

#include "platform/ui/HtmlColor.h"

namespace eng::ui {
namespace {

// The numbers of an array field of `minCount`..`maxCount` numbers; false (reader error) otherwise.
bool ReadNumbers(RecordReader& r, std::string_view name, std::size_t minCount, std::size_t maxCount,
                 std::vector<float>& out) {
    std::vector<float> values;
    if (!r.Field(name, values))
        return false;
    if (values.size() < minCount || values.size() > maxCount) {
        // Limits 2 and 2 give "expected 2 numbers"; 3 and 4 give "expected 3 to 4 numbers".
        return r.Fail(name, minCount == maxCount
                                ? "expected " + std::to_string(minCount) + " numbers"
                                : "expected " + std::to_string(minCount) + " to " +
                                      std::to_string(maxCount) + " numbers");
    }
    out = std::move(values);
    return true;
}

}  // namespace

bool ReadVector2(RecordReader& r, std::string_view name, Vector2& out) {
    if (!r.Has(name))
        return r.Ok();
    std::vector<float> v;
    if (!ReadNumbers(r, name, 2, 2, v))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadVector3(RecordReader& r, std::string_view name, Vector3& out) {
    if (!r.Has(name))
        return r.Ok();
    std::vector<float> v;
    if (!ReadNumbers(r, name, 2, 3, v))
        return false;
    // With two numbers z comes from the caller's value: [4, 5] over (0, 0, 1) gives (4, 5, 1).
    out = {v[0], v[1], v.size() == 3 ? v[2] : out.z};
    return true;
}

bool ReadColor(RecordReader& r, std::string_view name, Color& out) {
    if (!r.Has(name))
        return r.Ok();
    // The JSON type decides the form: a string is parsed as colour text, and anything else must be
    // a number array.
    if (r.Json().at(name).is_string()) {
        std::string text;
        if (!r.Field(name, text))
            return false;
        const auto color = ParseHtmlColor(text);
        if (!color)
            return r.Fail(name, "'" + text + "' is not a colour (#RRGGBB, #RRGGBBAA or a name)");
        out = *color;
        return true;
    }
    std::vector<float> v;
    if (!ReadNumbers(r, name, 3, 4, v))
        return false;
    // Without a fourth number the colour is opaque: [1, 0, 0] gives (1, 0, 0, 1).
    out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
    return true;
}

}  // namespace eng::ui
