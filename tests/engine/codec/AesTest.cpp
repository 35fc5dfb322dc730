#include "engine/codec/Aes.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::codec {
namespace {

std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + 7) & 0xff);
    return s;
}

const std::string kKey = FromHex("000102030405060708090a0b0c0d0e0f");
const std::string kIv = FromHex("f0e0d0c0b0a090807060504030201000");

TEST(Aes128Cbc, RoundTripsSeveralLengths) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        const std::string plain = Pattern(n);
        const auto cipher = Aes128CbcEncrypt(plain, kKey, kIv);
        ASSERT_TRUE(cipher) << n << ": " << cipher.error;
        EXPECT_EQ(cipher.data.size(), (n / 16 + 1) * 16) << n;  // PKCS#7 always pads
        const auto back = Aes128CbcDecrypt(cipher.data, kKey, kIv);
        ASSERT_TRUE(back) << n << ": " << back.error;
        EXPECT_EQ(back.data, plain) << n;
        EXPECT_TRUE(back.error.empty());
    }
}

// NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt (four blocks, no padding), then the
// PKCS#7 block of 16 x 0x10 that `openssl enc -aes-128-cbc` adds.
TEST(Aes128Cbc, KnownAnswerNistSp800_38a) {
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string expected = FromHex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"
        "8cb82807230e1321d3fae00d18cc2012");

    const auto cipher = Aes128CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher) << cipher.error;
    EXPECT_EQ(cipher.data, expected);
    const auto back = Aes128CbcDecrypt(expected, key, iv);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.data, plain);
}

// The cipher context is kept keyed between messages: messages that take turns between keys and
// IVs, in both directions and in place, and a failed decryption in between, each come out as
// they do alone (the known answer above, and a first message under each key).
TEST(Aes128Cbc, MessagesTakingTurnsBetweenKeysAndIvsComeOutAsAlone) {
    const std::string otherKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string otherIv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = Pattern(100);
    const auto first = Aes128CbcEncrypt(plain, kKey, kIv);
    const auto firstOther = Aes128CbcEncrypt(plain, otherKey, otherIv);
    ASSERT_TRUE(first);
    ASSERT_TRUE(firstOther);
    ASSERT_NE(first.data, firstOther.data);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Aes128CbcEncrypt(plain, kKey, kIv).data, first.data);
        EXPECT_EQ(Aes128CbcEncrypt(plain, otherKey, otherIv).data, firstOther.data);
        EXPECT_EQ(Aes128CbcEncrypt(plain, kKey, otherIv).data, Aes128CbcEncrypt(plain, kKey, otherIv).data);
        EXPECT_EQ(Aes128CbcDecrypt(first.data, kKey, kIv).data, plain);
        // The wrong key fails on its padding; the next message is not hurt by it.
        EXPECT_FALSE(Aes128CbcDecrypt(first.data, otherKey, kIv));
        std::string inPlace = firstOther.data;
        std::size_t size = 0;
        std::string error;
        ASSERT_TRUE(Aes128CbcDecryptInPlace(inPlace.data(), inPlace.size(), otherKey, otherIv, size, error))
            << error;
        EXPECT_EQ(inPlace.substr(0, size), plain);
        EXPECT_EQ(Aes128CbcDecrypt(first.data, kKey, kIv).data, plain);
    }
}

TEST(Aes128Cbc, WrongKeyOrIvSizeFailsWithNothing) {
    const std::string cipher = Aes128CbcEncrypt("payload", kKey, kIv).data;
    struct Case {
        std::string key, iv;
    };
    const Case cases[] = {
        {"", kIv},         {kKey.substr(0, 15), kIv},
        {kKey + "x", kIv}, {FromHex("00112233445566778899aabbccddeeff0011223344556677"), kIv},
        {kKey, ""},        {kKey, kIv.substr(0, 8)}};
    for (const auto& c : cases) {
        const auto enc = Aes128CbcEncrypt("payload", c.key, c.iv);
        EXPECT_FALSE(enc);
        EXPECT_TRUE(enc.data.empty());
        EXPECT_FALSE(enc.error.empty());
        const auto dec = Aes128CbcDecrypt(cipher, c.key, c.iv);
        EXPECT_FALSE(dec);
        EXPECT_TRUE(dec.data.empty());
        EXPECT_NE(dec.error.find("size"), std::string::npos) << dec.error;
    }
}

TEST(Aes128Cbc, CipherNotMultipleOf16FailsWithWholeBlocks) {
    const std::string plain = Pattern(40);  // 48 bytes of ciphertext
    const std::string cipher = Aes128CbcEncrypt(plain, kKey, kIv).data;
    ASSERT_EQ(cipher.size(), 48u);

    const auto cut = Aes128CbcDecrypt(cipher.substr(0, 40), kKey, kIv);
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.error.find("multiple of 16"), std::string::npos) << cut.error;
    EXPECT_EQ(cut.data, plain.substr(0, 32));  // the two whole blocks, raw

    const auto tiny = Aes128CbcDecrypt(cipher.substr(0, 5), kKey, kIv);
    EXPECT_FALSE(tiny);
    EXPECT_TRUE(tiny.data.empty());

    const auto empty = Aes128CbcDecrypt("", kKey, kIv);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.data.empty());
    EXPECT_FALSE(empty.error.empty());
}

TEST(Aes128Cbc, BadPaddingFailsWithEveryDecryptedByte) {
    // Deterministic: drop the pure padding block of a 32-byte message, so the
    // last block ends in a plain byte (not valid PKCS#7).
    const std::string plain = std::string(31, 'a') + "z";
    const std::string cipher = Aes128CbcEncrypt(plain, kKey, kIv).data;
    ASSERT_EQ(cipher.size(), 48u);
    const auto noPad = Aes128CbcDecrypt(cipher.substr(0, 32), kKey, kIv);
    EXPECT_FALSE(noPad);
    EXPECT_NE(noPad.error.find("padding"), std::string::npos) << noPad.error;
    EXPECT_EQ(noPad.data, plain);

    // The wrong key: the last block decrypts to noise (checked to be bad
    // padding for these fixed inputs); all 48 bytes come back.
    const std::string wrongKey = FromHex("ffeeddccbbaa99887766554433221100");
    const auto wrong = Aes128CbcDecrypt(cipher, wrongKey, kIv);
    EXPECT_FALSE(wrong);
    EXPECT_NE(wrong.error.find("padding"), std::string::npos) << wrong.error;
    EXPECT_EQ(wrong.data.size(), 48u);
    EXPECT_NE(wrong.data.substr(0, 32), plain);

    // The wrong IV only spoils the first block; the padding is still good.
    const auto wrongIv = Aes128CbcDecrypt(cipher, kKey, kKey);
    ASSERT_TRUE(wrongIv) << wrongIv.error;
    EXPECT_NE(wrongIv.data.substr(0, 16), plain.substr(0, 16));
    EXPECT_EQ(wrongIv.data.substr(16), plain.substr(16));
}

TEST(Aes128Cbc, RejectsPaddingBytesThatDisagree) {
    // Valid-looking last byte (0x02) but the byte before it differs.
    std::string plain = Pattern(16);
    plain[14] = 0x05;
    plain[15] = 0x02;
    const std::string cipher = Aes128CbcEncrypt(plain, kKey, kIv).data.substr(0, 16);
    const auto result = Aes128CbcDecrypt(cipher, kKey, kIv);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.data, plain);

    plain[14] = 0x02;  // now "\x02\x02" is valid padding: 14 bytes come out
    const auto good = Aes128CbcDecrypt(Aes128CbcEncrypt(plain, kKey, kIv).data.substr(0, 16), kKey, kIv);
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.data, plain.substr(0, 14));
}

}  // namespace
}  // namespace engine::codec
