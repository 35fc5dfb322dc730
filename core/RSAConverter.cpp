/*
 * Encrypts bytes under an RSA public key given as text and returns Base64. GetKey reduces the text
 * to its Base64 body, which is decoded to DER; DecodeX509PublicKey must accept that DER before the
 * encryption step reads the same bytes. A failing step ends the call with nullopt. The parse
 * result overwrites the shared rsaData, even when it is nullopt.
 */
#include "core/RSAConverter.h"

#include <algorithm>

#include "engine/codec/Base64.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string RSAConverter::GetKey(std::string_view publicKey) {
    std::string body;
    size_t at = 0;
    // For "AB\nCD" at goes 0, 3, 6 and stops, giving "ABCD".
    while (at <= publicKey.size()) {
        const size_t end = std::min(publicKey.find('\n', at), publicKey.size());
        std::string_view line = publicKey.substr(at, end - at);
        while (!line.empty() && IsSpace(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && IsSpace(line.back()))
            line.remove_suffix(1);
        // "-----BEGIN PUBLIC KEY-----" and "-----END PUBLIC KEY-----" are no part of the key.
        if (!line.starts_with("-----")) body += line;
        at = end + 1;
    }
    return body;
}

std::optional<engine::codec::RsaPublicKey> RSAConverter::DecodeX509PublicKey(std::string_view der) {
    return engine::codec::ReadRsaPublicKey(der);
}

std::optional<std::string> RSAConverter::RSA(std::string_view publicKey, std::string_view input) {
    const engine::codec::DecodeResult der = engine::codec::Base64Decode(GetKey(publicKey));
    if (!der) return std::nullopt;
    rsaData = DecodeX509PublicKey(der.data);
    if (!rsaData) return std::nullopt;
    const engine::codec::DecodeResult cipher = engine::codec::RsaOaepEncrypt(der.data, input);
    if (!cipher) return std::nullopt;
    return engine::codec::Base64Encode(cipher.data);
}
