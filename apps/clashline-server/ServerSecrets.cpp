/*
 * Draws random tokens, hashes text and compares secrets on top of OpenSSL. Tokens and digests both
 * leave as lower-case hex through one helper, so their text forms are alike.
 */
#include "ServerSecrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: 0xAF gives "af".
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string RandomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    // A server that cannot draw secure random numbers must not hand out guessable tokens.
    if (RAND_bytes(buffer.data(), bytes) != 1)
        throw std::runtime_error("the secure random generator failed");
    return Hex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return Hex(digest, size);
}

std::string SaltedHash(std::string_view salt, std::string_view secret) {
    std::string joined;
    joined.reserve(salt.size() + 1 + secret.size());
    // The separator keeps the boundary visible: "ab" with "c" and "a" with "bc" would otherwise
    // hash alike. Changing this layout would invalidate every stored hash.
    joined.append(salt).append(":").append(secret);
    return Sha256Hex(joined);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads one length from both sides, so the sizes must match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
