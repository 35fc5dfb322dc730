#pragma once

#include <string>
#include <string_view>

namespace engine::codec {

// SHA-256 of `bytes` as 64 lower-case hex digits (OpenSSL EVP).
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine::codec
