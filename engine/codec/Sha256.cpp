/*
 * Hands the bytes and OpenSSL's SHA-256 algorithm to the shared HexDigest.
 */
#include "engine/codec/Sha256.h"

#include <openssl/evp.h>

#include "engine/codec/HexDigest.h"

namespace engine::codec {

std::string Sha256Hex(std::string_view bytes) {
    return HexDigest(bytes, EVP_sha256());
}

}  // namespace engine::codec
