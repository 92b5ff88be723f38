// ServerSecrets: random tokens and the hashes the server keeps instead of secrets.
#pragma once

#include <string>
#include <string_view>

namespace server {

// `bytes` bytes from the system's secure generator, as lower-case hex (2 × bytes characters).
std::string RandomHex(int bytes);
// SHA-256 of `text`, lower-case hex.
std::string Sha256Hex(std::string_view text);
// The stored form of a device secret: SHA-256 over the salt and the secret. Device secrets are
// 128-bit random values, so a salted digest is enough (no key stretching needed).
std::string SaltedHash(std::string_view salt, std::string_view secret);
// Compares in time independent of where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace server
