/*
 * Keeps the single hook set in a function-local static, built on first use, and handles the absent
 * hooks.
 */
#include "game/ui/UILinks.h"

#include "platform/log/Log.h"

UILinks& UILinks::Get() {
    static UILinks links;
    return links;
}

void UILinks::Reset() {
    Get() = UILinks{};
}

void UILinks::PlayClickSound() {
    if (const auto& hook = Get().playClickSound)
        hook();
}

void UILinks::Unlinked(std::string_view operation) {
    eng::Log::Warning("UI: {} is not linked; skipped", operation);
}
