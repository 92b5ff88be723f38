/*
 * Keeps accepted texts in order, or logs an error and returns false while `refuse` is set.
 */
#include "platform/services/Clipboard.h"

#include "platform/log/Log.h"

namespace eng {

bool RecordingClipboard::SetText(std::string_view text) {
    if (refuse) {
        Log::Error("Clipboard: the system refused the text");
        return false;
    }
    copied.emplace_back(text);
    return true;
}

}  // namespace eng
