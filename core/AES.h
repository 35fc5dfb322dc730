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
};
