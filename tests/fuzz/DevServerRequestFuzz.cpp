// libFuzzer target over the development server's requests: an input is a request body, read by
// the server's envelope reader and, when it reads, handled by the game rules on the path of its
// command over an in-memory store (recreated every 1024 inputs so that it stays small).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devserver/GameRules.h"
#include "devserver/HttpServer.h"
#include "devserver/Storage.h"
#include "net/Packets.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::int64_t kNow = 1700000000;

struct Server {
    std::unique_ptr<devserver::Storage> storage;
    std::unique_ptr<devserver::GameRules> rules;
    int inputs = 0;
};

Server& TheServer() {
    static Server server;
    return server;
}

void Open(Server& server) {
    server.rules.reset();
    server.storage = std::make_unique<devserver::Storage>(":memory:");
    devserver::RulesConfig config;
    config.baseUrl = "https://127.0.0.1:1";
    server.rules = std::make_unique<devserver::GameRules>(*server.storage, std::move(config));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("devserver_request_fuzz");
    Open(TheServer());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string cmd;
    std::string error;
    const std::optional<devserver::RequestEnvelope> envelope =
        devserver::ReadRequestEnvelope(input, cmd, error);
    if (!envelope) return 0;
    Server& server = TheServer();
    if (++server.inputs % 1024 == 0) Open(server);
    const PacketInfo* info = FindPacketInfo(envelope->cmd);
    (void)server.rules->Handle(info ? std::string(info->path) : "/game", envelope->cmd, envelope->packet,
                               kNow);
    return 0;
}
