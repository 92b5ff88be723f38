// BrowserDesktop: the page's own ways out — addresses open in a new tab, text goes to the
// browser's clipboard.
#pragma once

#include "platform/services/Clipboard.h"
#include "platform/services/UrlOpener.h"

namespace web {

// Only plain https addresses are opened (a new tab without a handle back to the game); the
// browser may still block it (a popup blocker), which is a false.
class BrowserUrlOpener final : public eng::UrlOpener {
public:
    bool Open(std::string_view url) override;
};

// The browser writes the clipboard asynchronously and may refuse later (no permission); true
// means it took the request, and a later refusal is only logged by the page.
class BrowserClipboard final : public eng::Clipboard {
public:
    bool SetText(std::string_view text) override;
};

}  // namespace web
