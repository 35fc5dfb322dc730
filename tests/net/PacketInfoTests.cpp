/*
 * Checks the pair table kPacketInfos against the rows of wiretest::PairTable. The first test
 * compares both by index, so the order counts as well as the content. The second finds each row
 * through FindPacketInfo, and the third holds the type-level pairing, mostly at compile time, so a
 * broken pair there stops the build.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "WireTables.h"
#include "net/Packets.h"

namespace {

TEST(PacketInfo, PairsAndPathsInOrder) {
    const auto& table = wiretest::PairTable();
    ASSERT_EQ(kPacketInfos.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(kPacketInfos[i].request, table[i].request) << i;
        EXPECT_EQ(kPacketInfos[i].reply, table[i].reply) << i;
        EXPECT_EQ(kPacketInfos[i].path, table[i].path) << table[i].request;
    }
}

TEST(PacketInfo, FindByRequestName) {
    for (const auto& row : wiretest::PairTable()) {
        const PacketInfo* info = FindPacketInfo(row.request);
        ASSERT_NE(info, nullptr) << row.request;
        EXPECT_EQ(info->reply, row.reply);
        EXPECT_EQ(info->path, row.path);
    }
    // Lookup takes exact request names: an empty name, reply names, the base record and a request
    // name in lower case all give null.
    for (std::string_view other : {"", "ToC_FINISH_GAME", "ToC_ERROR", "ToS_PACKETBASE", "tos_finish_game"})
        EXPECT_EQ(FindPacketInfo(other), nullptr) << other;
}

TEST(PacketInfo, RequestTypeNamesItsReply) {
    static_assert(std::is_same_v<ToS_FINISH_GAME::Reply, ToC_FINISH_GAME>);
    static_assert(std::is_same_v<ToS_GETURL::Reply, ToC_GETURL>);
    static_assert(PacketInfoOf<ToS_EXIST_USER>().path == "/exist_user");
    static_assert(!PairedRequest<ToS_PACKETBASE>);
    static_assert(!RequestRecord<ToC_INIT> && !ReplyRecord<ToS_INIT> && !ReplyRecord<P_StageInfo>);
    constexpr PacketInfo info = PacketInfoOf<ToS_USER_QNA>();
    EXPECT_EQ(info.request, "ToS_USER_QNA");
    EXPECT_EQ(info.reply, "ToC_USER_QNA");
    EXPECT_EQ(info.path, "/qna");
}

}  // namespace
