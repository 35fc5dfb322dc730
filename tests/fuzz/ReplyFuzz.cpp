// libFuzzer target over the server's replies: the reply envelope as it comes off the wire, every
// reply record, and the client state's handlers of a reply (the common handler and each reply's
// own parser).
//
// An input is either a reply envelope ({"cmd": name, "data": Base64 of the reply JSON}), read by
// the transport's own reader, or, so that the fuzzer reaches the records without going through
// Base64, a reply name on the first line and the reply JSON after it ("ToC_INIT\n{...}"). The
// reply is then read into the record of its name and written back, and applied to a fresh client
// state as the request chains apply it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/LocalData.h"
#include "engine/scene/World.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::unique_ptr<engine::World>& TheWorld() {
    static std::unique_ptr<engine::World> world;
    return world;
}

template <ReplyRecord T>
void ReadRecord(std::string_view json) {
    T record;
    if (ParseReply(json, record)) (void)SerializeReply(record);
}

// Reads the JSON into the reply record of `name`, when it names one.
template <PairedRequest... Requests>
void ReadNamedRecord(std::string_view name, std::string_view json) {
    ((name == Requests::Reply::kName ? ReadRecord<typename Requests::Reply>(json) : void()), ...);
}

void ReadReplyRecord(std::string_view name, std::string_view json) {
    if (name == ToC_ERROR::kName) return ReadRecord<ToC_ERROR>(json);
    ReadNamedRecord<ToS_GETURL, ToS_CONNECT, ToS_REGIST, ToS_AUTH, ToS_INIT, ToS_EVENT_INFO, ToS_GET_DECO,
                    ToS_EXIST_USER, ToS_TRANSFER, ToS_CHECK_VER, ToS_PLAY_GAME, ToS_FINISH_GAME,
                    ToS_STAGE_SCORE, ToS_USE_ITEM, ToS_BUY_ITEM, ToS_PAYMENT, ToS_GET_PRICE, ToS_LIFE_TICK,
                    ToS_SEND_MAIL, ToS_LOAD_MAIL, ToS_ACCEPT_MAIL, ToS_NOTICE_BOARD, ToS_SETTING,
                    ToS_USER_QNA, ToS_GET_RANK, ToS_GET_TOURNAMENT, ToS_GET_LEAGUE, ToS_START_AD, ToS_END_AD,
                    ToS_EQUIP_DECO, ToS_REWARD_STARBOX>(name, json);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("reply_fuzz");
    TheWorld() = std::make_unique<engine::World>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string name;
    std::string json;
    const std::size_t newline = input.find('\n');
    if (input.starts_with("ToC_") && newline != std::string_view::npos) {
        name = input.substr(0, newline);
        json = input.substr(newline + 1);
    } else if (!ServerConnector::ReadReplyEnvelope(input, name, json)) {
        return 0;
    }
    ReadReplyRecord(name, json);
    LocalData::Reset();
    LocalData::Init();
    (void)LocalData::ApplyReply(name, json);
    return 0;
}
