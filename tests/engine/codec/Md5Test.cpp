#include "engine/codec/Md5.h"

#include <gtest/gtest.h>

namespace engine::codec {
namespace {

TEST(Md5Hex, PublishedDigests) {
    struct Case {
        const char* input;
        const char* digest;
    };
    // RFC 1321, appendix A.5.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5Hex, HashesEmbeddedZeroBytes) {
    const std::string withZero("a\0b", 3);
    EXPECT_NE(Md5Hex(withZero), Md5Hex("a"));
    EXPECT_EQ(Md5Hex(withZero).size(), 32u);
}

}  // namespace
}  // namespace engine::codec
