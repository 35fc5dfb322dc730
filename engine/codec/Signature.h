#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::codec {

// RSA signatures over SHA-256 (PKCS #1 v1.5), as platform stores sign purchase records: the
// signer holds the private key, whoever checks holds the public key only.

// The raw signature of `bytes` under a PEM private key; none when the key does not read.
std::optional<std::string> SignSha256Rsa(std::string_view privateKeyPem, std::string_view bytes);

// Whether `signature` (raw bytes) is the signature of `bytes` under the PEM public key; false
// for a key that does not read.
bool VerifySha256Rsa(std::string_view publicKeyPem, std::string_view bytes, std::string_view signature);

// Whether the PEM text holds a public key.
bool IsPublicKeyPem(std::string_view publicKeyPem);

}  // namespace engine::codec
