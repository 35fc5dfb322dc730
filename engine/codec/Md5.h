#pragma once

#include <string>
#include <string_view>

namespace engine::codec {

// MD5 of `bytes` as 32 lower-case hex digits (OpenSSL EVP). For checksums only,
// never for security. Returns "" if OpenSSL refuses MD5 (a FIPS-only build).
std::string Md5Hex(std::string_view bytes);

}  // namespace engine::codec
