// UrlOpener: hands an address to the system (browser, store app). The apps give the platform's
// own; tests record what was opened.
#pragma once

#include <string_view>

namespace eng {

// Main loop only. Implementations never throw.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the system took the address; false (logged by the implementation) when it
    // refused it or could not open it. Callers validate addresses before handing them over.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace eng
