/*
 * Reads RSA public keys from DER bytes and encrypts short inputs under them with OpenSSL. Both
 * entry points go through ReadRsaKey, so they accept the same keys, and they parse the bytes anew
 * on each call. The OpenSSL objects sit in unique_ptrs with the deleters below, which frees them
 * on early returns too.
 */
#include "engine/codec/Rsa.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

namespace engine::codec {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct KeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// The RSA key of the DER bytes; null for anything else.
KeyPtr ReadRsaKey(std::string_view der) {
    if (der.empty()) return nullptr;
    const auto* at = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_PUBKEY moves `at` past the structure it read; the trailing-byte check compares that
    // position with the end of the input.
    KeyPtr key(d2i_PUBKEY(nullptr, &at, static_cast<long>(der.size())));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return nullptr;
    // Trailing bytes after the structure make it no key either.
    if (at != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) return nullptr;
    return key;
}

// Gives the number without leading zero bytes: 65537 becomes 01 00 01. OpenSSL allocates the
// BIGNUM because `raw` starts null, so it must be freed here.
std::string BigEndian(const EVP_PKEY* key, const char* name) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1 || !raw) return {};
    const std::unique_ptr<BIGNUM, BnFree> bn(raw);
    std::string bytes(static_cast<size_t>(BN_num_bytes(bn.get())), '\0');
    BN_bn2bin(bn.get(), reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

}  // namespace

std::optional<RsaPublicKey> ReadRsaPublicKey(std::string_view der) {
    const KeyPtr key = ReadRsaKey(der);
    if (!key) return std::nullopt;
    return RsaPublicKey{std::string(der), BigEndian(key.get(), OSSL_PKEY_PARAM_RSA_N),
                        BigEndian(key.get(), OSSL_PKEY_PARAM_RSA_E)};
}

DecodeResult RsaOaepEncrypt(std::string_view der, std::string_view plain) {
    const KeyPtr key = ReadRsaKey(der);
    if (!key) return {{}, false, "not an RSA public key"};
    const std::unique_ptr<EVP_PKEY_CTX, KeyCtxFree> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1)
        return {{}, false, "RSA set-up failed"};
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    size_t size = 0;
    // Without an output buffer this call only reports the largest output size; the next one
    // encrypts.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &size, in, plain.size()) != 1) return {{}, false, "RSA failed"};
    std::string out(size, '\0');
    // OAEP with SHA-1 uses up 42 bytes: a 2048-bit key has 256, leaving at most 214 for the input.
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size, in, plain.size()) !=
        1)
        return {{}, false, "RSA input too long for the key"};
    out.resize(size);
    return {std::move(out), true, {}};
}

}  // namespace engine::codec
