#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Rsa.h"

// Public-key encryption: RSA with OAEP padding under a public key given as a PEM public-key
// block or its bare Base64 body (an X.509 SubjectPublicKeyInfo of an RSA key).
class RSAConverter {
public:
    // Base64 of the input's bytes encrypted under the key; nullopt for a key that is not an RSA
    // public key (or malformed) and for an input too long for the key.
    static std::optional<std::string> RSA(std::string_view publicKey, std::string_view input);

    // The key text without its two PEM marker lines, trimmed.
    static std::string GetKey(std::string_view publicKey);
    // The RSA key of DER bytes; nullopt for anything but an RSA public key.
    static std::optional<engine::codec::RsaPublicKey> DecodeX509PublicKey(std::string_view der);
    static bool CompareBytearrays(std::string_view a, std::string_view b) { return a == b; }

    // The last key decoded.
    static inline std::optional<engine::codec::RsaPublicKey> rsaData;
};
