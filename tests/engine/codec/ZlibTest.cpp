#include "engine/codec/Zlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine::codec {
namespace {

// Text-like runs mixed with noise: compresses, but not trivially.
std::string MixedData(std::size_t n) {
    std::string s;
    s.reserve(n);
    std::uint32_t x = 12345;
    const std::string words[] = {"candy ", "puzzle ", "level ", "score ", "\x01\x02\x03 ", "{\"id\":42} "};
    while (s.size() < n) {
        x = x * 1664525u + 1013904223u;
        if ((x >> 28) < 11) {
            s += words[(x >> 8) % 6];
        } else {
            for (int i = 0; i < 8; ++i) {
                x = x * 1664525u + 1013904223u;
                s.push_back(static_cast<char>(x >> 24));
            }
        }
    }
    s.resize(n);
    return s;
}

bool IsPrefix(const std::string& prefix, const std::string& of) {
    return prefix.size() <= of.size() && of.compare(0, prefix.size(), prefix) == 0;
}

TEST(Zlib, RoundTripsInEveryFormat) {
    const std::string inputs[] = {"", "a", "hello hello hello hello", MixedData(1 << 20)};
    for (const auto format : {ZlibFormat::Zlib, ZlibFormat::Raw, ZlibFormat::Gzip}) {
        for (const auto& plain : inputs) {
            const std::string packed = Deflate(plain, format);
            EXPECT_FALSE(packed.empty());  // even "" has a header or an end block
            const auto back = Inflate(packed, format);
            ASSERT_TRUE(back) << plain.size() << ": " << back.error;
            EXPECT_EQ(back.data, plain);
        }
    }
    const std::string big = MixedData(1 << 20);
    EXPECT_LT(Deflate(big).size(), big.size() / 2);
}

TEST(Zlib, LevelsAllDecode) {
    const std::string plain = MixedData(100000);
    for (int level : {-5, -1, 0, 1, 9, 42}) {
        const auto back = Inflate(Deflate(plain, ZlibFormat::Zlib, level));
        ASSERT_TRUE(back) << level << ": " << back.error;
        EXPECT_EQ(back.data, plain);
    }
    EXPECT_GT(Deflate(plain, ZlibFormat::Zlib, 0).size(), plain.size());  // stored
}

TEST(Zlib, AutoDetectsZlibAndGzip) {
    const std::string plain = MixedData(5000);
    for (const auto format : {ZlibFormat::Zlib, ZlibFormat::Gzip}) {
        const auto back = Inflate(Deflate(plain, format), ZlibFormat::Auto);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.data, plain);
    }
    EXPECT_EQ(Deflate(plain, ZlibFormat::Auto), Deflate(plain, ZlibFormat::Zlib));
    EXPECT_FALSE(Inflate(Deflate(plain, ZlibFormat::Raw), ZlibFormat::Auto));
    EXPECT_FALSE(Inflate(Deflate(plain, ZlibFormat::Gzip), ZlibFormat::Zlib));
}

TEST(Zlib, HugeRatioOutputGrows) {
    const std::string zeros(64 << 20, '\0');  // ~1000:1, far past the first guess
    const std::string packed = Deflate(zeros);
    ASSERT_LT(packed.size(), 100000u);
    const auto back = Inflate(packed);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.data.size(), zeros.size());
    EXPECT_EQ(back.data, zeros);
}

TEST(Zlib, ExpectedSizeIsOnlyAHint) {
    const std::string plain = MixedData(300000);
    const std::string packed = Deflate(plain);
    for (std::size_t hint : {std::size_t{1}, std::size_t{1000}, plain.size() - 1, plain.size(),
                             plain.size() + 1, plain.size() * 3, ~std::size_t{0}}) {
        const auto back = Inflate(packed, ZlibFormat::Zlib, hint);
        ASSERT_TRUE(back) << hint << ": " << back.error;
        EXPECT_EQ(back.data, plain) << hint;
    }
    const auto cut = Inflate(std::string_view(packed).substr(0, 1000), ZlibFormat::Zlib, plain.size());
    EXPECT_FALSE(cut);
    EXPECT_TRUE(IsPrefix(cut.data, plain));
}

TEST(Zlib, CutStreamFailsWithPrefix) {
    const std::string plain = MixedData(1 << 20);
    const std::string packed = Deflate(plain);
    for (std::size_t keep :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, packed.size() / 2, packed.size() - 1}) {
        const auto result = Inflate(std::string_view(packed).substr(0, keep));
        EXPECT_FALSE(result) << keep;
        EXPECT_NE(result.error.find("cut"), std::string::npos) << keep << ": " << result.error;
        EXPECT_TRUE(IsPrefix(result.data, plain)) << keep;
        if (keep == packed.size() / 2) {
            EXPECT_GT(result.data.size(), plain.size() / 4);
        }
    }
}

TEST(Zlib, DamagedStreamFailsWithPrefix) {
    const std::string plain = MixedData(1 << 20);
    std::string packed = Deflate(plain);
    packed[packed.size() * 3 / 4] ^= 0x55;
    const auto result = Inflate(packed);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("damaged"), std::string::npos) << result.error;
    ASSERT_GT(result.data.size(), plain.size() / 2);
    EXPECT_EQ(result.data.substr(0, plain.size() / 2), plain.substr(0, plain.size() / 2));
}

TEST(Zlib, BadChecksumStillHandsBackEverything) {
    const std::string plain = MixedData(10000);
    std::string packed = Deflate(plain);
    packed.back() ^= 0x01;  // Adler-32 trailer
    const auto result = Inflate(packed);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("check"), std::string::npos) << result.error;
    EXPECT_EQ(result.data, plain);
}

TEST(Zlib, MalformedHeadersAndTrailingBytes) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {std::string("\x00\x00", 2), "damaged"},      // header check
        {std::string("\x78\x9c\x07", 3), "damaged"},  // block type 3
        {"not compressed at all", "damaged"},
        {Deflate("payload") + "junk", "trailing"},
    };
    for (const auto& c : cases) {
        const auto result = Inflate(c.bytes);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
    EXPECT_EQ(Inflate(Deflate("payload") + "junk").data, "payload");
}

}  // namespace
}  // namespace engine::codec
