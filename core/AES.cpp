/*
 * Prepares keys and input for the engine codecs. The overloads with a key and an IV work on raw
 * bytes, while the password ones derive both from a single MD5 text and carry the cipher as
 * Base64.
 */
#include "core/AES.h"

#include "engine/codec/Aes.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Md5.h"

std::string AES::MD5EncodeKey(std::string_view text) {
    return engine::codec::Md5Hex(text);
}

engine::codec::DecodeResult AES::Decrypt(DataReader& reader, std::string_view key, std::string_view iv) {
    // Length minus Remaining is the current position: 48 bytes with 32 remaining start the cipher
    // at offset 16.
    const std::string_view cipher =
        std::string_view(reader.GetBuffer()).substr(reader.Length() - reader.Remaining());
    // The reader ends up fully consumed even when the decryption fails.
    reader.SetPosition(reader.Length());
    return engine::codec::Aes128CbcDecrypt(cipher, key, iv);
}

engine::codec::DecodeResult AES::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return engine::codec::Aes128CbcEncrypt(plain, key, iv);
}

engine::codec::DecodeResult AES::Encrypt(std::string_view plain, std::string_view password) {
    // Key and IV are views into this string, so it has to outlive the cipher call.
    const std::string hash = MD5EncodeKey(password);
    engine::codec::DecodeResult cipher = engine::codec::Aes128CbcEncrypt(
        plain, std::string_view(hash).substr(0, 16), std::string_view(hash).substr(16));
    if (!cipher) return cipher;
    return {engine::codec::Base64Encode(cipher.data), true, {}};
}

engine::codec::DecodeResult AES::Decrypt(std::string_view base64, std::string_view password) {
    const engine::codec::DecodeResult bytes = engine::codec::Base64Decode(base64);
    if (!bytes) return {{}, false, bytes.error};
    const std::string hash = MD5EncodeKey(password);
    engine::codec::DecodeResult plain = engine::codec::Aes128CbcDecrypt(
        bytes.data, std::string_view(hash).substr(0, 16), std::string_view(hash).substr(16));
    // A failure returns only its error, with no partial text.
    if (!plain) plain.data.clear();
    return plain;
}
