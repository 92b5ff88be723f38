// LoggingUrlOpener: the desktop build's address opener — there is no store app to hand the
// address to, so it only writes it to the developer log.
#pragma once

#include "platform/services/UrlOpener.h"

namespace eng {

class LoggingUrlOpener final : public UrlOpener {
public:
    // Logs "Open URL: <url>" at info level and reports success.
    bool Open(std::string_view url) override;
};

}  // namespace eng
