/*
 * Checks the parser that splits marked-up text into coloured runs, the colour parser behind its
 * tags, and the text component that uses it. Each table row gives an input, the runs expected from
 * it and the plain text, all parsed against one base colour. Markup that is malformed, unknown or
 * unpaired has to survive as visible text instead of being dropped. The closing tests cover colour
 * strings alone and how a text's own alpha reaches its tagged runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/HtmlColor.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace eng::ui {
namespace {

// A grey that none of the tags in the table produce, so a run that fell back to the base colour
// can't be mistaken for a tagged one.
constexpr Color kBase{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGold{0xF9 / 255.0f, 0xC9 / 255.0f, 0x09 / 255.0f, 1};
constexpr Color kHalfBlue{0, 0, 1, 0x80 / 255.0f};
// HTML's `green` is half intensity, #008000, and not full green.
constexpr Color kGreen{0, 0x80 / 255.0f, 0, 1};

// In each row the run texts joined in order equal `plain`, a rule to keep when adding rows.
struct RichCase {
    const char* name;
    const char* input;
    std::vector<TextRun> runs;
    const char* plain;
};

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, RunsAndPlainText) {
    const RichCase& c = GetParam();
    const RichText parsed = ParseRichText(c.input, kBase);
    EXPECT_EQ(parsed.plain, c.plain);
    // Asserts instead of expecting, because the loop below indexes the parsed runs by the expected
    // count and would read past the end if there were fewer.
    ASSERT_EQ(parsed.runs.size(), c.runs.size());
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(parsed.runs[i].text, c.runs[i].text) << "run " << i;
        EXPECT_EQ(parsed.runs[i].color, c.runs[i].color) << "run " << i;
    }
}

// A tag only counts when it has a valid colour and a partner. In OneGoodPairAmongStrays the first
// close has nothing to close and the last open is never closed, so both stay as base-coloured text
// around the red `r`. Nested shows that a close returns to the enclosing colour, not to the base.
// Neighbouring text of one colour merges, so an empty tagged part yields a single `ab` run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTable,
    ::testing::Values(
        RichCase{"Plain", "HELLO", {{"HELLO", kBase}}, "HELLO"}, RichCase{"Empty", "", {}, ""},
        RichCase{"HexTag",
                 "SPEND <color=#F9C909>300 GOLD</color>?",
                 {{"SPEND ", kBase}, {"300 GOLD", kGold}, {"?", kBase}},
                 "SPEND 300 GOLD?"},
        RichCase{"HexWithAlphaLowerCase", "<color=#0000ff80>x</color>", {{"x", kHalfBlue}}, "x"},
        RichCase{"NamedAndCaseBlindTag", "<COLOR=Red>a</Color>", {{"a", kRed}}, "a"},
        RichCase{"QuotedValue", "<color=\"green\">g</color>", {{"g", kGreen}}, "g"},
        RichCase{"Nested",
                 "a<color=red>b<color=green>c</color>d</color>e",
                 {{"a", kBase}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kBase}},
                 "abcde"},
        RichCase{"EmptyTaggedPartLeavesNoRun", "a<color=red></color>b", {{"ab", kBase}}, "ab"},
        RichCase{"UnclosedOpenIsShownAsWritten",
                 "x<color=red>y",
                 {{"x<color=red>y", kBase}},
                 "x<color=red>y"},
        RichCase{"StrayCloseIsShownAsWritten", "x</color>y", {{"x</color>y", kBase}}, "x</color>y"},
        RichCase{"BadHexIsShownAsWritten",
                 "<color=#GG0000>x</color>",
                 {{"<color=#GG0000>x</color>", kBase}},
                 "<color=#GG0000>x</color>"},
        RichCase{"UnknownNameIsShownAsWritten",
                 "<color=chartreuse>x</color>",
                 {{"<color=chartreuse>x</color>", kBase}},
                 "<color=chartreuse>x</color>"},
        RichCase{"OtherTagsAreText", "<b>x</b>", {{"<b>x</b>", kBase}}, "<b>x</b>"},
        RichCase{"LoneBrackets", "a < b > c <", {{"a < b > c <", kBase}}, "a < b > c <"},
        RichCase{
            "BracketBeforeATag", "1 <<color=red>2</color>", {{"1 <", kBase}, {"2", kRed}}, "1 <2"},
        RichCase{"OneGoodPairAmongStrays",
                 "</color><color=red>r</color><color=red>",
                 {{"</color>", kBase}, {"r", kRed}, {"<color=red>", kBase}},
                 "</color>r<color=red>"}),
    [](const ::testing::TestParamInfo<RichCase>& info) { return std::string(info.param.name); });

// In the short form each digit is doubled, so f becomes ff, or 1. The rejects cover digit counts
// of 0, 5 and 7, a missing hash, a digit outside hexadecimal and an unknown name.
TEST(HtmlColor, ShortHexAndRejects) {
    EXPECT_EQ(ParseHtmlColor("#f00"), (Color{1, 0, 0, 1}));
    for (const char* bad : {"", "#", "#12345", "#1234567", "F00000", "#12345G", "nocolour"})
        EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
}

// The tag replaces the text's blue but not its fade: red comes with alpha 1 and ends at 0.5, so a
// fading label disappears as a whole.
TEST(Text, FadingTheTextFadesItsTaggedRunsToo) {
    Text text;
    text.text = "a<color=red>b</color>";
    text.color = {0, 0, 1, 0.5f};
    const RichText parsed = text.Parsed();
    ASSERT_EQ(parsed.runs.size(), 2u);
    EXPECT_EQ(parsed.runs[0].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(parsed.runs[1].color, (Color{1, 0, 0, 0.5f}));

    // With markup off the tags are ordinary characters. The second call reflects the changed
    // field, so the result isn't fixed at the first parse.
    text.richText = false;
    EXPECT_EQ(text.Parsed().plain, "a<color=red>b</color>");
}

}  // namespace
}  // namespace eng::ui
