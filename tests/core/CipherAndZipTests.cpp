/*
 * Checks encryption, compression and table text by round trips and by input that must be refused.
 * AES and zip results pass through a DataReader, so several cases also fix where its position ends
 * up. The RSA case uses OpenSSL directly to make keys and to decrypt, which keeps the expected
 * result independent of the converter. The codec functions play the same part for the deflate and
 * Base64 forms.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/AES.h"
#include "core/DataReader.h"
#include "core/RSAConverter.h"
#include "core/TableText.h"
#include "core/ZipManager.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Zlib.h"

namespace {

// AES-128 takes a 16-byte key and CBC a 16-byte IV, so both texts must stay exactly 16 characters
// long.
constexpr const char* kKey = "MNBVCXZLKJHGFDSA";
constexpr const char* kIv = "9876543210987654";

TEST(AES, MD5EncodeKeyIsTheStandardDigestInLowerCase) {
    EXPECT_EQ(AES::MD5EncodeKey(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AES::MD5EncodeKey("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(AES, DecryptReadsTheReaderFromItsPosition) {
    const std::string plain = "stage records of some length";
    const auto cipher = AES::Encrypt(plain, kKey, kIv);
    ASSERT_TRUE(cipher.ok);
    EXPECT_EQ(cipher.data.size() % 16, 0u);

    // Two foreign bytes stand before the cipher. Decryption has to start at position 2 and run to
    // the end, since starting at 0 would give 34 bytes, which is no whole number of blocks.
    DataReader reader("xx" + cipher.data);
    reader.SetPosition(2);
    const auto decrypted = AES::Decrypt(reader, kKey, kIv);
    ASSERT_TRUE(decrypted.ok) << decrypted.error;
    EXPECT_EQ(decrypted.data, plain);
    EXPECT_FALSE(reader.isBytesAvailable());

    // Padding is added even when the text already fills its blocks, so an empty text still yields
    // a cipher that decrypts.
    DataReader empty(AES::Encrypt("", kKey, kIv).data);
    EXPECT_EQ(empty.Length(), 16u) << "the empty text is one padding block";
    EXPECT_TRUE(AES::Decrypt(empty, kKey, kIv).ok);

    // The 28-byte text encrypts to 32 bytes, so 20 bytes hold one whole block and part of the
    // next.
    DataReader odd(cipher.data.substr(0, 20));
    EXPECT_FALSE(AES::Decrypt(odd, kKey, kIv).ok) << "not a multiple of 16";
    DataReader wrongSize(cipher.data);
    EXPECT_FALSE(AES::Decrypt(wrongSize, "short", kIv).ok);
}

// The text forms: Base64 of AES-128-CBC under the password's MD5 hex (its first 16 characters
// the key, its last 16 the IV); a round trip gives the text back, the empty text included; bad
// Base64, a cut cipher or the wrong password fail.
TEST(AES, TheTextFormsEncryptUnderThePasswordsDigest) {
    const std::string password = "pass word";
    // The digest is 32 hex characters, used as text and not as 16 raw bytes, so each half has the
    // length a key or IV needs.
    const std::string hash = AES::MD5EncodeKey(password);
    for (const std::string& plain :
         {std::string(), std::string("Hello, \xec\x95\x88\xeb\x85\x95"), std::string(100, 'x')}) {
        const auto cipher = AES::Encrypt(plain, password);
        ASSERT_TRUE(cipher.ok) << cipher.error;
        const auto bytes = engine::codec::Base64Decode(cipher.data);
        ASSERT_TRUE(bytes.ok);
        EXPECT_EQ(bytes.data, AES::Encrypt(plain, hash.substr(0, 16), hash.substr(16)).data);
        // The size is rounded up to the next full block, never to the same size: 0 gives 16, 13
        // gives 16 and 100 gives 112.
        EXPECT_EQ(bytes.data.size(), (plain.size() / 16 + 1) * 16);
        const auto back = AES::Decrypt(cipher.data, password);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.data, plain);
    }
    // Sixteen cipher bytes become 24 Base64 characters, four for each started group of three.
    EXPECT_EQ(AES::Encrypt("", password).data.size(), 24u) << "one padding block";
    const std::string cipher = AES::Encrypt("secret text", password).data;
    EXPECT_FALSE(AES::Decrypt("not base64!", password).ok);
    EXPECT_FALSE(AES::Decrypt(engine::codec::Base64Encode("fifteen bytes!!"), password).ok);
    // Compares the text and not the ok flag, because a wrong key can by chance leave a last block
    // whose padding looks valid.
    EXPECT_NE(AES::Decrypt(cipher, "another password").data, "secret text");
}

// RSA with OAEP under a PEM block or its bare Base64 body: the private key's holder reads the
// input back; a key of another kind or a malformed key gives nothing.
TEST(RSAConverter, EncryptsUnderAnRsaPublicKeyOnly) {
    // Gives the OpenSSL key an owner, so it is freed even when an ASSERT returns from the test
    // early.
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    const std::unique_ptr<EVP_PKEY, KeyFree> rsa(EVP_RSA_gen(2048));
    ASSERT_TRUE(rsa);
    // Given a null pointer, i2d_PUBKEY allocates the DER buffer itself, and the caller must
    // release it with OPENSSL_free. It returns a negative size on failure, which max turns into an
    // empty text.
    const auto spki = [](EVP_PKEY* key) {
        unsigned char* der = nullptr;
        const int size = i2d_PUBKEY(key, &der);
        std::string out(reinterpret_cast<const char*>(der), static_cast<size_t>(std::max(size, 0)));
        OPENSSL_free(der);
        return engine::codec::Base64Encode(out);
    };
    const std::string body = spki(rsa.get());
    std::string pem = "-----BEGIN PUBLIC KEY-----\n";
    // PEM bodies are broken into lines of 64 characters; GetKey must drop those breaks and the
    // marker lines to get the bare body back.
    for (size_t at = 0; at < body.size(); at += 64)
        pem += body.substr(at, 64) + "\n";
    pem += "-----END PUBLIC KEY-----\n";
    EXPECT_EQ(RSAConverter::GetKey(pem), body);
    for (const std::string& key : {pem, body}) {
        const std::optional<std::string> cipher = RSAConverter::RSA(key, "player-1234");
        ASSERT_TRUE(cipher);
        ASSERT_TRUE(RSAConverter::rsaData);
        // The exponent 65537 is the bytes 1, 0, 1. The explicit length is needed because a plain
        // literal would end at the zero byte.
        EXPECT_EQ(RSAConverter::rsaData->exponent, std::string("\x01\x00\x01", 3));
        // A 2048-bit modulus is 256 bytes, so the sign byte that DER puts before it must not be
        // counted.
        EXPECT_EQ(RSAConverter::rsaData->modulus.size(), 256u);
        const auto bytes = engine::codec::Base64Decode(*cipher);
        ASSERT_TRUE(bytes.ok);
        const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new(rsa.get(), nullptr), &EVP_PKEY_CTX_free);
        // OAEP mixes in random bytes, so the cipher differs on each call and can only be checked
        // by decrypting it.
        ASSERT_EQ(EVP_PKEY_decrypt_init(ctx.get()), 1);
        ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING), 1);
        std::string plain(512, '\0');
        // In and out value: it goes in as the buffer's capacity and comes back as the number of
        // bytes written, which the resize below uses.
        size_t size = plain.size();
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data.data());
        ASSERT_EQ(EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &size, in,
                                   bytes.data.size()),
                  1);
        plain.resize(size);
        EXPECT_EQ(plain, "player-1234");
    }
    const std::unique_ptr<EVP_PKEY, KeyFree> ec(EVP_EC_gen("P-256"));
    ASSERT_TRUE(ec);
    // This key is well formed and parses, so it is refused for its kind and not for its encoding.
    EXPECT_FALSE(RSAConverter::RSA(spki(ec.get()), "x")) << "no key but an RSA key";
    EXPECT_FALSE(RSAConverter::RSA("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----", "x"));
    EXPECT_FALSE(RSAConverter::RSA("not a key at all", "x"));
    // A 2048-bit key takes less than 256 bytes in one OAEP block, and the input is not split over
    // several.
    EXPECT_FALSE(RSAConverter::RSA(body, std::string(300, 'x'))) << "too long for the key";
}

TEST(ZipManager, UnZipInflatesAndRewinds) {
    const std::string plain(10000, 'q');
    const std::string zipped = ZipManager::GetInstance()->ZipCompress(plain);
    DataReader target;
    ASSERT_TRUE(ZipManager::GetInstance()->UnZip(zipped, target));
    // Success leaves the reader at the start, ready to be read without a SetPosition call.
    EXPECT_EQ(target.Position(), 0u);
    EXPECT_EQ(target.GetBuffer(), plain);
}

TEST(ZipManager, EmptyInputLeavesTheTargetAsItWas) {
    DataReader target("held");
    target.SetPosition(3);
    EXPECT_FALSE(ZipManager::GetInstance()->UnZip("", target));
    EXPECT_EQ(target.GetBuffer(), "held");
    EXPECT_EQ(target.Position(), 3u);
}

TEST(ZipManager, CutStreamWritesItsPrefixAndReportsIt) {
    // Varied digits keep the compressed stream long enough that half of it still inflates to some
    // text.
    std::string plain;
    for (int i = 0; i < 5000; ++i)
        plain += std::to_string(i * 7919 % 10007);
    const std::string zipped = ZipManager::GetInstance()->ZipCompress(plain);
    DataReader target;
    EXPECT_FALSE(ZipManager::GetInstance()->UnZip(zipped.substr(0, zipped.size() / 2), target));
    EXPECT_GT(target.Length(), 0u);
    EXPECT_LT(target.Length(), plain.size());
    EXPECT_EQ(plain.compare(0, target.Length(), target.GetBuffer()), 0) << "a true prefix";
    EXPECT_EQ(target.Position(), target.Length()) << "left where the writing stopped";
}

// The reader stands at 5, yet each form must compress from byte 0. A form that began at the
// position would give only " content".
TEST(ZipManager, DeflateFormsCoverTheWholeContent) {
    DataReader source("whole content");
    source.SetPosition(5);
    ZipManager& zip = *ZipManager::GetInstance();
    EXPECT_EQ(engine::codec::Inflate(zip.ZipCompressByte(source)).data, "whole content");
    EXPECT_EQ(engine::codec::Inflate(zip.CreateToMemoryStream(source, "ignored")).data, "whole content");
    const auto base64 = engine::codec::Base64Decode(zip.ZipCompress(source));
    ASSERT_TRUE(base64.ok);
    EXPECT_EQ(engine::codec::Inflate(base64.data).data, "whole content");
}

// A text with n separators gives n + 1 items, so "" is one empty item and "a|" is two. Dropping
// empty items would shift the later columns of a row.
TEST(TableText, SplitKeepsEmptyItemsAndJoinIsItsInverse) {
    EXPECT_EQ(TableText::Split("", '|'), (std::vector<std::string>{""}));
    EXPECT_EQ(TableText::Split("a|", '|'), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(TableText::Split("1||3", '|'), (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(TableText::Join(TableText::Split("x,,y,", ','), ','), "x,,y,");
    EXPECT_EQ(TableText::TryStringToInt(" 0 "), 0);
    EXPECT_EQ(TableText::TryStringToInt("abc"), std::nullopt);
    // 4294967296 is 2^32, which a plain cut to 32 bits would turn into 0; comparing with nullopt
    // keeps the failure apart from a real 0.
    EXPECT_EQ(TableText::TryStringToInt("4294967296"), std::nullopt);
}

}  // namespace
