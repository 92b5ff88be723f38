/*
 * Checks addresses and passes them and clipboard text to the page's functions, turning a 0 from
 * the page into a logged false.
 */
#include "web/BrowserDesktop.h"

#include "platform/log/Log.h"
#include "web/BrowserCalls.h"

namespace web {

bool BrowserUrlOpener::Open(std::string_view url) {
    if (!url.starts_with("https://") ||
        url.find_first_of(" \t\r\n\"'`\\<>") != std::string_view::npos) {
        eng::Log::Error("UrlOpener: '{}' is not a plain https address; not opened", url);
        return false;
    }
    // The page gets the length too, so the view needs no null-terminated copy.
    if (!clashline_open_url(url.data(), url.size())) {
        eng::Log::Error("UrlOpener: the browser did not open '{}' (a popup blocker?)", url);
        return false;
    }
    eng::Log::Info("Open URL: {}", url);
    return true;
}

bool BrowserClipboard::SetText(std::string_view text) {
    if (!clashline_copy_text(text.data(), text.size())) {
        eng::Log::Error("Clipboard: the browser offers no clipboard to write");
        return false;
    }
    return true;
}

}  // namespace web
