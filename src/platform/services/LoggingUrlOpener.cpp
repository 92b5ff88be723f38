/*
 * Logs the address and reports success without opening anything.
 */
#include "platform/services/LoggingUrlOpener.h"

#include "platform/log/Log.h"

namespace eng {

bool LoggingUrlOpener::Open(std::string_view url) {
    Log::Info("Open URL: {}", url);
    return true;
}

}  // namespace eng
