#include <gtest/gtest.h>

#include <string>

#include "core/AES.h"
#include "core/DataReader.h"
#include "core/TableText.h"
#include "core/ZipManager.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Zlib.h"

namespace {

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

    DataReader reader("xx" + cipher.data);
    reader.SetPosition(2);
    const auto decrypted = AES::Decrypt(reader, kKey, kIv);
    ASSERT_TRUE(decrypted.ok) << decrypted.error;
    EXPECT_EQ(decrypted.data, plain);
    EXPECT_FALSE(reader.isBytesAvailable());

    DataReader empty(AES::Encrypt("", kKey, kIv).data);
    EXPECT_EQ(empty.Length(), 16u) << "the empty text is one padding block";
    EXPECT_TRUE(AES::Decrypt(empty, kKey, kIv).ok);

    DataReader odd(cipher.data.substr(0, 20));
    EXPECT_FALSE(AES::Decrypt(odd, kKey, kIv).ok) << "not a multiple of 16";
    DataReader wrongSize(cipher.data);
    EXPECT_FALSE(AES::Decrypt(wrongSize, "short", kIv).ok);
}

TEST(ZipManager, UnZipInflatesAndRewinds) {
    const std::string plain(10000, 'q');
    const std::string zipped = ZipManager::GetInstance()->ZipCompress(plain);
    DataReader target;
    ASSERT_TRUE(ZipManager::GetInstance()->UnZip(zipped, target));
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

TEST(TableText, SplitKeepsEmptyItemsAndJoinIsItsInverse) {
    EXPECT_EQ(TableText::Split("", '|'), (std::vector<std::string>{""}));
    EXPECT_EQ(TableText::Split("a|", '|'), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(TableText::Split("1||3", '|'), (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(TableText::Join(TableText::Split("x,,y,", ','), ','), "x,,y,");
    EXPECT_EQ(TableText::TryStringToInt(" 0 "), 0);
    EXPECT_EQ(TableText::TryStringToInt("abc"), std::nullopt);
    EXPECT_EQ(TableText::TryStringToInt("4294967296"), std::nullopt);
}

}  // namespace
