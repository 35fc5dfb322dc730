#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/codec/DecodeResult.h"

namespace engine::codec {

inline constexpr std::size_t kAesKeySize = 16;    // AES-128
inline constexpr std::size_t kAesBlockSize = 16;  // also the IV size

// AES-128-CBC with PKCS#7 padding (OpenSSL EVP). `key` and `iv` are raw bytes,
// 16 each; any other size fails with an empty `data`.
// Encrypt always adds 1..16 bytes of padding, so the output is a non-empty
// multiple of 16.
DecodeResult Aes128CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);

// Inverse of Aes128CbcEncrypt. Failures and what `data` then holds:
//  - key or IV not 16 bytes: nothing (empty);
//  - ciphertext empty or not a multiple of 16: the decrypted whole blocks
//    before the odd tail, padding not removed (the real end is unknown);
//  - bad PKCS#7 padding (typically the wrong key or IV): every decrypted byte,
//    the last block included as is.
DecodeResult Aes128CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// The same decryption over `size` bytes in place. On success `plainSize` is the plain byte
// count (the padding stripped); on failure `error` says why, as Aes128CbcDecrypt does, and the
// bytes are decrypted as far as the whole blocks go (untouched for a bad key or IV size).
bool Aes128CbcDecryptInPlace(char* data, std::size_t size, std::string_view key, std::string_view iv,
                             std::size_t& plainSize, std::string& error);

}  // namespace engine::codec
