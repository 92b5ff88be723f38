/*
 * Turns option texts into values and finds combinations that cannot run. The parsers return
 * nothing for bad text and leave the message to the caller, while OptionsProblem supplies the
 * message itself.
 */
#include "AppOptions.h"
#include "platform/text/AsciiCase.h"

#include <cctype>
#include <charconv>

namespace {

template <class E>
std::optional<E> ByName(std::string_view text, std::span<const eng::EnumName<E>> names) {
    for (const auto& n : names) {
        if (eng::EqualsIgnoreCase(n.name, text))
            return n.value;
    }
    return std::nullopt;
}

// from_chars stops at the first character that is no digit, so the end is compared too: "720p" is
// refused, as are "" and " 720".
std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 16 ||
        value > kMaxWindowSide)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    // Splits at the first separator; in "1280x720x2" the second side is then "720x2", which Side
    // refuses.
    const std::size_t x = text.find_first_of("xX*");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = Side(text.substr(0, x));
    const auto h = Side(text.substr(x + 1));
    if (!w || !h)
        return std::nullopt;
    return WindowSize{*w, *h};
}

std::optional<VersusDifficult> ParseDifficulty(std::string_view text) {
    return ByName<VersusDifficult>(text, VersusDifficultNames());
}

std::optional<Hero> ParseHero(std::string_view text) {
    return ByName<Hero>(text, HeroNames());
}

std::string OptionsProblem(const AppOptions& options) {
    if (!options.screenshot.empty() &&
        !eng::EqualsIgnoreCase(options.screenshot.extension().string(), ".png")) {
        return "--screenshot writes a PNG: give it a name ending in .png";
    }
    // Headless() also covers scripts and replays run without a window, so bindings are refused for
    // those too.
    if (options.Headless() && !options.bindings.empty())
        return "--bindings needs a window; a --screenshot run reads no keys";
    return {};
}

std::string HeroNameList() {
    std::string out;
    for (const auto& n : HeroNames())
        out += (out.empty() ? "" : ", ") + std::string(n.name);
    return out;
}
