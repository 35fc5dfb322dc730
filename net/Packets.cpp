#include "net/Packets.h"

const PacketInfo* FindPacketInfo(std::string_view request) {
    for (const auto& info : kPacketInfos)
        if (info.request == request) return &info;
    return nullptr;
}
