#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/DecodeResult.h"

namespace engine::codec {

// The RSA public key of a DER X.509 SubjectPublicKeyInfo, as its modulus and public exponent
// (big-endian bytes); nullopt for malformed bytes or a key of any other kind.
struct RsaPublicKey {
    std::string der;  // the SubjectPublicKeyInfo it was read from
    std::string modulus;
    std::string exponent;
};
std::optional<RsaPublicKey> ReadRsaPublicKey(std::string_view der);

// RSA encryption with OAEP padding (SHA-1, MGF1 with SHA-1) of bytes under a DER
// SubjectPublicKeyInfo of an RSA key. Fails for another kind of key or an input too long for
// the key.
DecodeResult RsaOaepEncrypt(std::string_view der, std::string_view plain);

}  // namespace engine::codec
