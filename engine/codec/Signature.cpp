/*
 * Signs and verifies bytes with RSA over SHA-256, taking the keys as PEM text. ReadPemKey parses
 * for all three entry points, which then refuse keys other than RSA. Each call parses its key
 * again and keeps nothing afterwards.
 */
#include "engine/codec/Signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace engine::codec {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key ReadPemKey(std::string_view pem, bool isPrivate) {
    // The limit of 1 MiB also keeps the size within the int that BIO_new_mem_buf takes. The BIO
    // reads the caller's bytes in place, so `pem` must outlive it.
    if (pem.empty() || pem.size() > (1 << 20)) return nullptr;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    return Key(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                         : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

}  // namespace

std::optional<std::string> SignSha256Rsa(std::string_view privateKeyPem, std::string_view bytes) {
    const Key key = ReadPemKey(privateKeyPem, true);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    std::size_t size = 0;
    // The null signature buffer makes EVP_DigestSign report only the largest size; the call after
    // it signs and sets `size` to the bytes written.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size()) != 1)
        return std::nullopt;
    std::string signature(size, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
        return std::nullopt;
    signature.resize(size);
    return signature;
}

bool VerifySha256Rsa(std::string_view publicKeyPem, std::string_view bytes, std::string_view signature) {
    const Key key = ReadPemKey(publicKeyPem, false);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA || signature.empty()) return false;
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and possibly a negative number for an
    // error, so only 1 counts.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size()) == 1;
}

// A PEM public key of another kind, such as an elliptic-curve one, reads but still gives false.
bool IsPublicKeyPem(std::string_view publicKeyPem) {
    const Key key = ReadPemKey(publicKeyPem, false);
    return key && EVP_PKEY_base_id(key.get()) == EVP_PKEY_RSA;
}

}  // namespace engine::codec
