/*
 * Keeps each address before looking at `refuse`, so refused ones are recorded too.
 */
#include "platform/services/RecordingUrlOpener.h"

#include "platform/log/Log.h"

namespace eng {

bool RecordingUrlOpener::Open(std::string_view url) {
    opened.emplace_back(url);
    if (refuse) {
        Log::Error("UrlOpener: the system refused '{}'", url);
        return false;
    }
    return true;
}

}  // namespace eng
