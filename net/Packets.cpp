// The readers and writers of every protocol record (net/Packets.h, net/Payloads.h) are compiled
// here, once (engine/codec/JsonRecord.h: CODEC_RECORD_EXTERN).
#define CODEC_RECORD_DEFINE_EXTERN
#include "net/Packets.h"

const PacketInfo* FindPacketInfo(std::string_view request) {
    for (const auto& info : kPacketInfos)
        if (info.request == request) return &info;
    return nullptr;
}
