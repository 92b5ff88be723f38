// Base64: binary carried in JSON text (a replay posted with its score), RFC 4648 with padding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::string Base64Encode(std::string_view bytes);
// The bytes, or nothing for text that is not padded standard base64 (no spaces, no line breaks).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace eng
