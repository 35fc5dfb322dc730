// The request and reply envelopes as bytes: what is sent equals what the JSON writer writes for the
// envelope record, and a reply envelope reads the same whatever JSON form it comes in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessengerEvent.h"
#include "engine/codec/Base64.h"
#include "tests/net/NetHarness.h"

namespace {

using nettest::CannedServer;

ServerConnector::RequestInfo Info(const std::string& name) {
    ServerConnector::RequestInfo info;
    info.packetName = name;
    info.data = {{"user_id", "u\"1\\é"}, {"pseq", 3}, {"list", {1, 2}}, {"s_time", 0}};
    return info;
}

// The envelope as the JSON writer makes it, keys in the record's order.
std::string Written(const ServerConnector::RequestInfo& info, const std::string* uid) {
    nlohmann::ordered_json envelope;
    envelope["cmd"] = info.packetName;
    if (uid) envelope["uid"] = *uid;
    envelope["data"] = engine::codec::Base64Encode(info.getJson());
    return envelope.dump();
}

TEST(EnvelopeTest, RequestBodiesAreTheWritersBytes) {
    nettest::Harness h;
    const std::string uid = h.connector()->md5UserId();
    // Plain names, and names the writer has to escape (quote, backslash, control, non-ASCII).
    for (const std::string name : {"ToS_LIFE_TICK", "", "a\"b", "a\\b", "tab\there", "caf\xc3\xa9", "\x7f"}) {
        SCOPED_TRACE(name);
        const ServerConnector::RequestInfo info = Info(name);
        EXPECT_EQ(h.connector()->MakePacked(info), Written(info, &uid));
        EXPECT_EQ(ServerConnector::MakePacketAuth(info), Written(info, nullptr));
    }
}

// One reply in several envelope forms: every valid JSON form is read alike, every invalid one is
// a transport failure (a life tick then just gets no callback).
TEST(EnvelopeTest, ReplyEnvelopeFormsReadAlike) {
    const nlohmann::json reply = {{"orange", 7}, {"server_time", 1700000000}};
    const std::string data = engine::codec::Base64Encode(reply.dump());
    std::string slashed = data;  // "/" written as "\/", as some writers do
    for (std::size_t at = 0; (at = slashed.find('/', at)) != std::string::npos; at += 2)
        slashed.insert(at, "\\");
    struct Case {
        std::string name;
        std::string body;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"compact", R"({"cmd":"ToC_LIFE_TICK","data":")" + data + R"("})", true},
        {"compact, trailing newline", R"({"cmd":"ToC_LIFE_TICK","data":")" + data + "\"}\r\n", true},
        {"spaced", R"( { "cmd" : "ToC_LIFE_TICK" , "data" : ")" + data + R"(" } )", true},
        {"keys swapped", R"({"data":")" + data + R"(","cmd":"ToC_LIFE_TICK"})", true},
        {"extra key", R"({"cmd":"ToC_LIFE_TICK","data":")" + data + R"(","v":1})", true},
        {"escaped slash", R"({"cmd":"ToC_LIFE_TICK","data":")" + slashed + R"("})", true},
        {"escaped name", R"({"cmd":"ToC_LIFE\u005fTICK","data":")" + data + R"("})", true},
        {"raw newline in data", R"({"cmd":"ToC_LIFE_TICK","data":")" + data + "\n\"}", false},
        {"raw tab in name", "{\"cmd\":\"ToC_LIFE\tTICK\",\"data\":\"" + data + "\"}", false},
        {"garbage after", R"({"cmd":"ToC_LIFE_TICK","data":")" + data + R"("}x)", false},
        {"unclosed", R"({"cmd":"ToC_LIFE_TICK","data":")" + data + "\"", false},
        {"empty name", R"({"cmd":"","data":")" + data + R"("})", false},
        {"bad Base64", R"({"cmd":"ToC_LIFE_TICK","data":"ab%d"})", false},
    };
    CannedServer server;
    nettest::Harness h;
    NetworkConnector::SetGameServerUrl(server.url());
    int failures = 0;
    Messenger::AddListener<std::string, std::string>(
        MessengerEvent::SERVER_ERROR, [&](const std::string&, const std::string&) { ++failures; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetScript([&](const CannedServer::Received&) {
            return CannedServer::Answer{200, c.body, false};
        });
        std::vector<nettest::Outcome> outcomes;
        const int failuresBefore = failures;
        h.network()->SendLifeTick(nettest::Record(outcomes));
        ASSERT_TRUE(h.StepUntil([&] { return !outcomes.empty() || failures > failuresBefore; }));
        if (c.readable) {
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].name, "ToC_LIFE_TICK");
            EXPECT_EQ(outcomes[0].json, reply);
        } else {
            EXPECT_TRUE(outcomes.empty());
            EXPECT_EQ(failures, failuresBefore + 1);
        }
        ASSERT_TRUE(h.StepUntilIdle());
    }
}

}  // namespace
