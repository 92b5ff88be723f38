// RecordingUrlOpener: an address opener for tests — keeps every address it was handed and can be
// told to refuse them, as a device without a browser or store app would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace eng {

class RecordingUrlOpener final : public UrlOpener {
public:
    // Records the address either way; false (logged as an error) while `refuse` is set.
    bool Open(std::string_view url) override;

    bool refuse = false;
    // Every address handed over, refused ones too, in order.
    std::vector<std::string> opened;
};

}  // namespace eng
