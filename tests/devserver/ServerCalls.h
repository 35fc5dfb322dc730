#pragma once

// Calls to the development server as the client makes them: one packet in the client's envelope,
// a guest's registration and login, a game request of a logged-in player, a stage started.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/codec/Base64.h"
#include "engine/codec/Md5.h"
#include "tests/support/DevServer.h"

namespace {

using nlohmann::json;
using testsupport::DevServerProcess;

struct Answer {
    std::string name;
    json body;
};

inline const char* PathOf(const std::string& cmd) {
    if (cmd == "ToS_GETURL") return "/get_url";
    if (cmd == "ToS_CONNECT") return "/connect";
    if (cmd == "ToS_REGIST") return "/regist";
    if (cmd == "ToS_AUTH") return "/auth";
    if (cmd == "ToS_USER_QNA") return "/qna";
    if (cmd == "ToS_EXIST_USER") return "/exist_user";
    if (cmd == "ToS_TRANSFER") return "/transfer";
    return "/game";
}

// Posts a raw body; nothing when the connection failed.
inline std::optional<httplib::Result> PostRaw(const DevServerProcess& server, const std::string& path,
                                              const std::string& body) {
    auto client = server.Client();
    auto result = client->Post(path.c_str(), body, "application/json;");
    if (!result) return std::nullopt;
    return result;
}

inline Answer Decode(const std::string& body) {
    const auto envelope = json::parse(body, nullptr, false);
    if (!envelope.is_object() || !envelope.contains("cmd") || !envelope.contains("data"))
        return {"<no envelope>", {}};
    const auto data = engine::codec::Base64Decode(envelope["data"].get<std::string>());
    return {envelope["cmd"].get<std::string>(), json::parse(data.data, nullptr, false)};
}

// Sends one packet in the client's envelope and reads the reply envelope.
inline Answer Call(const DevServerProcess& server, const std::string& cmd, json packet,
                   const std::string& path = {}) {
    for (const char* key : {"pseq", "s_time"}) {
        if (!packet.contains(key)) packet[key] = 0;
    }
    for (const char* key : {"session_token", "user_id"}) {
        if (!packet.contains(key)) packet[key] = "";
    }
    json envelope = {{"cmd", cmd}};
    if (cmd != "ToS_AUTH" && cmd != "ToS_CONNECT") {
        envelope["uid"] = packet["user_id"].get<std::string>().empty()
                              ? ""
                              : engine::codec::Md5Hex(packet["user_id"].get<std::string>());
    }
    envelope["data"] = engine::codec::Base64Encode(packet.dump());
    const auto result = PostRaw(server, path.empty() ? PathOf(cmd) : path, envelope.dump());
    if (!result) return {"<transport error>", {}};
    EXPECT_EQ((*result)->status, 200);
    return Decode((*result)->body);
}

struct Player {
    std::string userId;
    std::string token;
};

inline Player LogIn(const DevServerProcess& server, const std::string& userId, const std::string& accessToken,
                    const std::string& nickname = {}) {
    const auto auth = Call(server, "ToS_AUTH",
                           {{"user_id", userId}, {"access_token", accessToken}, {"nickname", nickname}});
    EXPECT_EQ(auth.name, "ToC_AUTH") << auth.body.dump();
    return {userId, auth.body.value("session_token", "")};
}

inline Player NewGuest(const DevServerProcess& server) {
    const auto regist = Call(server, "ToS_REGIST", {{"options", nullptr}});
    EXPECT_EQ(regist.name, "ToC_REGIST");
    return LogIn(server, regist.body["user_id"], regist.body["access_token"]);
}

inline Answer Game(const DevServerProcess& server, const Player& player, const std::string& cmd,
                   json packet = json::object()) {
    packet["user_id"] = player.userId;
    packet["session_token"] = player.token;
    return Call(server, cmd, std::move(packet));
}

inline std::string ErrorCode(const Answer& answer) {
    return answer.name == "ToC_ERROR" ? answer.body.value("code", "") : "";
}

// Starts a stage as the stage popup does: mode "E" for an event stage (above 99999), "N" for a
// stage of the map, unless a mode is given.
inline std::string Play(const DevServerProcess& server, const Player& player, int stage,
                        const std::string& mode = "") {
    const std::string sent = !mode.empty() ? mode : stage > 99999 ? "E" : "N";
    const auto play = Game(server, player, "ToS_PLAY_GAME",
                           {{"mode", sent}, {"stage_number", stage}, {"start_items", json::array()}});
    EXPECT_EQ(play.name, "ToC_PLAY_GAME") << play.body.dump();
    return play.body.value("play_session", "");
}

}  // namespace
