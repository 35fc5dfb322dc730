#pragma once

#include <string>
#include <string_view>

typedef struct evp_md_st EVP_MD;

namespace engine::codec {

// The digest of `bytes` by an OpenSSL EVP method as lower-case hex digits; "" when OpenSSL
// refuses the method.
std::string HexDigest(std::string_view bytes, const EVP_MD* method);

}  // namespace engine::codec
