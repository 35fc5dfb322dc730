/*
 * Hands the bytes and OpenSSL's MD5 algorithm to the shared HexDigest.
 */
#include "engine/codec/Md5.h"

#include <openssl/evp.h>

#include "engine/codec/HexDigest.h"

namespace engine::codec {

std::string Md5Hex(std::string_view bytes) {
    return HexDigest(bytes, EVP_md5());
}

}  // namespace engine::codec
