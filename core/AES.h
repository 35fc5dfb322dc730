#pragma once

#include <string>
#include <string_view>

#include "core/DataReader.h"
#include "engine/codec/DecodeResult.h"

// The game's cipher helpers: the hashed user id of the server protocol and the stage data
// file's decryption.
class AES {
public:
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal characters.
    static std::string MD5EncodeKey(std::string_view text);

    // AES-128-CBC with PKCS#7 of the reader's bytes from its position to the end (callers
    // rewind it first). The key and IV are the UTF-8 bytes of the two texts, 16 each. A wrong
    // key or IV size, a length that is not a multiple of 16 or a bad padding fails the result.
    static engine::codec::DecodeResult Decrypt(DataReader& reader, std::string_view key, std::string_view iv);

    // The inverse of Decrypt, for the tools that produce the stage data file.
    static engine::codec::DecodeResult Encrypt(std::string_view plain, std::string_view key,
                                               std::string_view iv);

    // The text forms under a password: the key is the first 16 and the IV the last 16 characters
    // of MD5EncodeKey(password); AES-128-CBC with PKCS#7. Encrypt gives Base64 of the cipher
    // bytes; Decrypt takes that Base64 and gives the text back, failing (with the reason) for bad
    // Base64, a length that is not a multiple of 16 or a bad padding.
    static engine::codec::DecodeResult Encrypt(std::string_view plain, std::string_view password);
    static engine::codec::DecodeResult Decrypt(std::string_view base64, std::string_view password);
};
