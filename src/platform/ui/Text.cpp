/*
 * Splits a text into coloured runs, built on an opaque base colour so that the fade multiplies
 * each run's alpha just once.
 */
#include "platform/ui/Text.h"

namespace eng::ui {

RichText Text::Parsed() const {
    const Color opaque{color.r, color.g, color.b, 1};
    RichText out;
    if (richText) {
        out = ParseRichText(text, opaque);
    } else {
        out.plain = text;
        if (!text.empty())
            out.runs.push_back({text, opaque});
    }
    for (TextRun& run : out.runs)
        run.color.a *= color.a;
    return out;
}

}  // namespace eng::ui
