#include "core/AES.h"

#include "engine/codec/Aes.h"
#include "engine/codec/Md5.h"

std::string AES::MD5EncodeKey(std::string_view text) {
    return engine::codec::Md5Hex(text);
}

engine::codec::DecodeResult AES::Decrypt(DataReader& reader, std::string_view key, std::string_view iv) {
    const std::string_view cipher =
        std::string_view(reader.GetBuffer()).substr(reader.Length() - reader.Remaining());
    reader.SetPosition(reader.Length());
    return engine::codec::Aes128CbcDecrypt(cipher, key, iv);
}

engine::codec::DecodeResult AES::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return engine::codec::Aes128CbcEncrypt(plain, key, iv);
}
