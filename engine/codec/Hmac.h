#pragma once

#include <string>
#include <string_view>

namespace engine::codec {

// HMAC-SHA256 of `bytes` under `key`: the 32 raw bytes of the tag (OpenSSL).
std::string HmacSha256(std::string_view key, std::string_view bytes);

// Whether two byte strings are equal, in a time that depends only on their lengths (for tags).
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine::codec
