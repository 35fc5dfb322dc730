#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::codec {
namespace {

TEST(Base64, Rfc4648Vectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        const auto decoded = Base64Decode(c.encoded);
        EXPECT_TRUE(decoded) << c.encoded << ": " << decoded.error;
        EXPECT_EQ(decoded.data, c.plain);
    }
}

TEST(Base64, RoundTripsEveryByteAndTail) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    for (std::size_t n = 0; n <= all.size(); n += (n < 8 ? 1 : 37)) {
        const std::string plain = all.substr(0, n);
        const std::string text = Base64Encode(plain);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        const auto back = Base64Decode(text);
        ASSERT_TRUE(back) << n << ": " << back.error;
        EXPECT_EQ(back.data, plain);
    }
    EXPECT_EQ(Base64Encode(std::string("\xfb\xff", 2)), "+/8=");
}

TEST(Base64, SkipsAsciiWhitespace) {
    const auto decoded = Base64Decode(" Zm9v\r\nYmFy\n\tZg =\v=\f");
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.data, "foobarf");
    EXPECT_TRUE(Base64Decode(" \n ").ok);
}

TEST(Base64, FailuresReportAndKeepWhatCameBefore) {
    struct Case {
        const char* text;
        const char* partial;  // data handed back
        const char* reason;   // part of the error text
    };
    const Case cases[] = {
        {"Zm9v!mFy", "foo", "character"},      // bad char at a group start
        {"Zm9vYm-y", "foob", "character"},     // bad char after 2 of 4: one whole byte
        {"Zm9vYmF_", "fooba", "character"},    // after 3 of 4: two whole bytes
        {"Zm9v\xc3\xa9", "foo", "character"},  // non-ASCII
        {"Zm9vYmE", "fooba", "truncated"},     // unpadded
        {"Zm9vY", "foo", "truncated"},         // one stray character
        {"Zg=", "f", "padding"},               // padding cut short
        {"Z===", "", "padding"},               // '=' too early
        {"=Zg=", "", "padding"},
        {"Zg===", "f", "padding"},     // too many '='
        {"Zg==Zm9v", "f", "padding"},  // data after padding
        {"Zm8=Zg==", "fo", "padding"},
        {"Zm9v=", "foo", "padding"},  // '=' at a group start
    };
    for (const auto& c : cases) {
        const auto result = Base64Decode(c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.data, c.partial) << c.text;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.text << ": " << result.error;
    }
}

}  // namespace
}  // namespace engine::codec
