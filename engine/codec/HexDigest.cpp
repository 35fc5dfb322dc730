/*
 * Hashes the bytes in one EVP call and spells the digest out in hex, its length set by the method.
 */
#include "engine/codec/HexDigest.h"

#include <openssl/evp.h>

namespace engine::codec {

std::string HexDigest(std::string_view bytes, const EVP_MD* method) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!method || EVP_Digest(bytes.data(), bytes.size(), digest, &length, method, nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    // Two digits per byte, high half first: 0x3f becomes "3f".
    std::string hex(length * 2, '\0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace engine::codec
