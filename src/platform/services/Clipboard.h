// Clipboard: the system clipboard, for sharing a link on a desktop without a share sheet. The
// app gives SDL's; tests record what was copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Main loop only. Implementations never throw.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // True when the system took the text; false (logged by the implementation) otherwise.
    virtual bool SetText(std::string_view text) = 0;
};

class RecordingClipboard final : public Clipboard {
public:
    bool SetText(std::string_view text) override;

    bool refuse = false;
    std::vector<std::string> copied;  // refused texts are not kept
};

}  // namespace eng
