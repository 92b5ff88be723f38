#include "platform/ui/RichText.h"

#include <cctype>
#include <optional>

#include "platform/text/AsciiCase.h"
#include "platform/ui/HtmlColor.h"

namespace eng::ui {
namespace {

enum class TokenKind { Literal, Open, Close };

struct Token {
    TokenKind kind;
    std::string_view source;
    Color color;          // Open only
    bool paired = false;  // Open/Close that found their partner
};

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// What the inside of <...> means, if it is one of ours.
std::optional<Token> ReadTag(std::string_view source, std::string_view inside) {
    if (EqualsIgnoreCase(inside, "/color"))
        return Token{TokenKind::Close, source, {}};
    constexpr std::string_view kOpen = "color=";
    if (inside.size() > kOpen.size() && EqualsIgnoreCase(inside.substr(0, kOpen.size()), kOpen)) {
        if (auto color = ParseHtmlColor(Unquote(inside.substr(kOpen.size()))))
            return Token{TokenKind::Open, source, *color};
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t end) {
        if (end > literalStart)
            tokens.push_back({TokenKind::Literal, text.substr(literalStart, end - literalStart)});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        const std::size_t nextOpen = text.find('<', i + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<' stays part of the literal text
            continue;
        }
        const std::string_view source = text.substr(i, close - i + 1);
        if (auto tag = ReadTag(source, text.substr(i + 1, close - i - 1))) {
            flushLiteral(i);
            tokens.push_back(*tag);
            literalStart = close + 1;
        }
        i = close + 1;
    }
    flushLiteral(text.size());
    return tokens;
}

void Append(RichText& out, std::string_view text, Color color) {
    if (text.empty())
        return;
    out.plain.append(text);
    if (!out.runs.empty() && out.runs.back().color == color) {
        out.runs.back().text.append(text);
        return;
    }
    out.runs.push_back({std::string(text), color});
}

}  // namespace

RichText ParseRichText(std::string_view text, Color base) {
    std::vector<Token> tokens = Tokenize(text);

    // Pair tags first, so anything left unpaired can be shown as written.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == TokenKind::Close && !open.empty()) {
            tokens[open.back()].paired = true;
            tokens[i].paired = true;
            open.pop_back();
        }
    }

    RichText out;
    std::vector<Color> colors{base};
    for (const Token& t : tokens) {
        if (!t.paired) {
            Append(out, t.source, colors.back());
        } else if (t.kind == TokenKind::Open) {
            colors.push_back(t.color);
        } else {
            colors.pop_back();
        }
    }
    return out;
}

}  // namespace eng::ui
