#include "engine/codec/Aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <string>

namespace engine::codec {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// EVP takes int lengths: feed big inputs in slices.
constexpr std::size_t kSlice = std::size_t{1} << 30;

DecodeResult Fail(std::string data, std::string error) {
    return DecodeResult{std::move(data), false, std::move(error)};
}

std::string CheckKeyIv(std::string_view key, std::string_view iv) {
    if (key.size() != kAesKeySize)
        return "wrong AES key size: " + std::to_string(key.size()) + " bytes, need 16";
    if (iv.size() != kAesBlockSize)
        return "wrong AES IV size: " + std::to_string(iv.size()) + " bytes, need 16";
    return {};
}

// The cipher, fetched once: an implicit fetch on every set-up costs more than decrypting a small
// file.
const EVP_CIPHER* Aes128Cbc() {
    struct CipherFree {
        void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
    };
    static const std::unique_ptr<EVP_CIPHER, CipherFree> fetched(
        EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
    return fetched ? fetched.get() : EVP_aes_128_cbc();
}

// PKCS#7: the last byte p is 1..16 and the last p bytes all equal p. Checked without early exit
// over the whole last block. The pad length, or 0 when the padding is bad.
unsigned PaddingOf(const unsigned char* last) {
    const unsigned pad = last[kAesBlockSize - 1];
    unsigned bad = (pad == 0) | (pad > kAesBlockSize);
    for (unsigned i = 0; i < kAesBlockSize; ++i) {
        const unsigned inPad = (kAesBlockSize - i) <= pad;
        bad |= inPad & (last[i] != pad);
    }
    return bad ? 0 : pad;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// A cipher context keyed once and kept per thread and direction: the next message under the same
// key only sets its IV, with no new context and no new key schedule. Any failure drops it.
class KeyedContext {
public:
    explicit KeyedContext(bool encrypt) : encrypt_(encrypt) {}
    KeyedContext(const KeyedContext&) = delete;
    KeyedContext& operator=(const KeyedContext&) = delete;
    ~KeyedContext() { Forget(); }

    // The context set for `key` and `iv` with PKCS#7 padding on or off, or null.
    EVP_CIPHER_CTX* For(std::string_view key, std::string_view iv, bool padding) {
        const int enc = encrypt_ ? 1 : 0;
        if (ctx_ && key.size() == kAesKeySize && CRYPTO_memcmp(key_, key.data(), kAesKeySize) == 0) {
            if (EVP_CipherInit_ex(ctx_.get(), nullptr, nullptr, nullptr, Bytes(iv), enc) != 1) Forget();
        } else {
            Forget();
            ctx_.reset(EVP_CIPHER_CTX_new());
            if (ctx_ && EVP_CipherInit_ex(ctx_.get(), Aes128Cbc(), nullptr, Bytes(key), Bytes(iv), enc) == 1)
                std::copy(key.begin(), key.end(), key_);
            else
                Forget();
        }
        if (ctx_ && EVP_CIPHER_CTX_set_padding(ctx_.get(), padding ? 1 : 0) != 1) Forget();
        return ctx_.get();
    }
    void Forget() {
        ctx_.reset();
        OPENSSL_cleanse(key_, sizeof key_);
    }

private:
    bool encrypt_;
    CtxPtr ctx_;
    char key_[kAesKeySize] = {};
};

KeyedContext& Keyed(bool encrypt) {
    thread_local KeyedContext encryption(true);
    thread_local KeyedContext decryption(false);
    return encrypt ? encryption : decryption;
}

// Runs the cipher over `in` into `out` (sized by the caller with room for one
// extra block), returns the byte count written or -1.
long long Run(EVP_CIPHER_CTX* ctx, std::string_view in, std::string& out, bool encrypt) {
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < in.size(); pos += kSlice) {
        const std::size_t n = std::min(kSlice, in.size() - pos);
        int outLen = 0;
        const int rc =
            encrypt ? EVP_EncryptUpdate(ctx, dst + written, &outLen, Bytes(in) + pos, static_cast<int>(n))
                    : EVP_DecryptUpdate(ctx, dst + written, &outLen, Bytes(in) + pos, static_cast<int>(n));
        if (rc != 1) return -1;
        written += static_cast<std::size_t>(outLen);
    }
    int outLen = 0;
    const int rc = encrypt ? EVP_EncryptFinal_ex(ctx, dst + written, &outLen)
                           : EVP_DecryptFinal_ex(ctx, dst + written, &outLen);
    if (rc != 1) return -1;
    return static_cast<long long>(written + static_cast<std::size_t>(outLen));
}

}  // namespace

DecodeResult Aes128CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    if (auto error = CheckKeyIv(key, iv); !error.empty()) return Fail({}, std::move(error));
    KeyedContext& keyed = Keyed(true);
    EVP_CIPHER_CTX* ctx = keyed.For(key, iv, true);
    if (!ctx) return Fail({}, "OpenSSL could not set up AES-128-CBC");
    std::string out(plain.size() + kAesBlockSize, '\0');
    const long long n = Run(ctx, plain, out, true);
    if (n < 0) {
        keyed.Forget();
        return Fail({}, "OpenSSL AES-128-CBC encryption failed");
    }
    out.resize(static_cast<std::size_t>(n));
    return DecodeResult{std::move(out), true, {}};
}

DecodeResult Aes128CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    if (auto error = CheckKeyIv(key, iv); !error.empty()) return Fail({}, std::move(error));
    const std::size_t whole = cipher.size() - cipher.size() % kAesBlockSize;

    // Padding is checked here rather than by EVP so that a bad last block can
    // still be handed back.
    KeyedContext& keyed = Keyed(false);
    EVP_CIPHER_CTX* ctx = keyed.For(key, iv, false);
    if (!ctx) return Fail({}, "OpenSSL could not set up AES-128-CBC");
    std::string out(whole + kAesBlockSize, '\0');
    const long long n = Run(ctx, cipher.substr(0, whole), out, false);
    if (n < 0) {
        keyed.Forget();
        return Fail({}, "OpenSSL AES-128-CBC decryption failed");
    }
    out.resize(static_cast<std::size_t>(n));

    if (cipher.empty()) return Fail({}, "empty AES ciphertext: no padding block");
    if (whole != cipher.size())
        return Fail(std::move(out),
                    "AES ciphertext length " + std::to_string(cipher.size()) + " is not a multiple of 16");

    const unsigned pad =
        PaddingOf(reinterpret_cast<const unsigned char*>(out.data()) + out.size() - kAesBlockSize);
    if (pad == 0) return Fail(std::move(out), "bad AES padding (wrong key or IV, or damaged data)");
    out.resize(out.size() - pad);
    return DecodeResult{std::move(out), true, {}};
}

bool Aes128CbcDecryptInPlace(char* data, std::size_t size, std::string_view key, std::string_view iv,
                             std::size_t& plainSize, std::string& error) {
    plainSize = 0;
    if (error = CheckKeyIv(key, iv); !error.empty()) return false;
    const std::size_t whole = size - size % kAesBlockSize;
    KeyedContext& keyed = Keyed(false);
    EVP_CIPHER_CTX* ctx = keyed.For(key, iv, false);
    if (!ctx) {
        error = "OpenSSL could not set up AES-128-CBC";
        return false;
    }
    // CBC decryption may write over its own input.
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    for (std::size_t pos = 0; pos < whole; pos += kSlice) {
        const std::size_t n = std::min(kSlice, whole - pos);
        int outLen = 0;
        if (EVP_DecryptUpdate(ctx, bytes + pos, &outLen, bytes + pos, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(outLen) != n) {
            keyed.Forget();
            error = "OpenSSL AES-128-CBC decryption failed";
            return false;
        }
    }
    if (size == 0) {
        error = "empty AES ciphertext: no padding block";
        return false;
    }
    if (whole != size) {
        error = "AES ciphertext length " + std::to_string(size) + " is not a multiple of 16";
        return false;
    }
    const unsigned pad = PaddingOf(bytes + size - kAesBlockSize);
    if (pad == 0) {
        error = "bad AES padding (wrong key or IV, or damaged data)";
        return false;
    }
    plainSize = size - pad;
    return true;
}

}  // namespace engine::codec
