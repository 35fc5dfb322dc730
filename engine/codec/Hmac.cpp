/*
 * Computes HMAC-SHA256 tags and compares byte strings through OpenSSL, without keeping any state
 * between calls.
 */
#include "engine/codec/Hmac.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace engine::codec {

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    unsigned char tag[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), tag, &length))
        return {};
    return std::string(reinterpret_cast<const char*>(tag), length);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Sizes are compared first, so CRYPTO_memcmp never reads beyond the shorter string.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine::codec
