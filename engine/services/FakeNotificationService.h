#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/services/NotificationService.h"
#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

// The scripted device helper of tests. `Start` answers by its script (a failure: no helper);
// `SetAlarm` answers its scripted number (the id when the answer is empty) or fails; every call
// is recorded with its arguments. Tests raise the token and message events with DeliverToken
// and DeliverMessage (the handler runs on the next frame).
class FakeNotificationService : public NotificationService {
public:
    bool Start() override {
        started = script.Take("Start").kind == ScriptedReply::Kind::Answer;
        return started;
    }
    bool IsStarted() const override { return started; }
    std::optional<int32_t> SetAlarm(int32_t delayMs, const std::string& title, const std::string& message,
                                    const std::string& imageUrl, int32_t id,
                                    const std::string& launchParam) override {
        const ScriptedReply reply = script.Take(
            "SetAlarm", {std::to_string(delayMs), title, message, imageUrl, std::to_string(id), launchParam});
        if (reply.kind != ScriptedReply::Kind::Answer) return std::nullopt;
        return reply.text.empty() ? id : static_cast<int32_t>(std::stol(reply.text));
    }
    void CancelAlarm(int32_t id) override { script.Record("CancelAlarm", {std::to_string(id)}); }
    void ClearAlarms() override { script.Record("ClearAlarms"); }
    bool InitPush() override { return script.Take("InitPush").kind == ScriptedReply::Kind::Answer; }
    std::string GetPushToken() const override { return token; }
    void SetTokenHandler(TokenHandler handler) override { onToken = std::move(handler); }
    void SetMessageHandler(MessageHandler handler) override { onMessage = std::move(handler); }
    std::string GetDeviceInfo() const override { return deviceInfo; }
    std::string GetLaunchParameter() const override { return launchParameter; }
    void SetClipboardData(const std::string& data, const std::string& message) override {
        script.Record("SetClipboardData", {data, message});
    }

    void DeliverToken(std::string value) {
        CallNextFrame([this, value = std::move(value)] {
            token = value;
            if (onToken) onToken(value);
        });
    }
    void DeliverMessage(std::string sender) {
        CallNextFrame([this, sender = std::move(sender)] {
            if (onMessage) onMessage(sender);
        });
    }
    // The delays of the alarms asked for, by id (the last request of each id).
    std::optional<int32_t> AlarmDelay(int32_t id) const {
        std::optional<int32_t> delay;
        for (const RecordedCall& call : script.calls())
            if (call.name == "SetAlarm" && call.args[4] == std::to_string(id))
                delay = std::stoi(call.args[0]);
        return delay;
    }

    ScriptedCalls script;
    bool started = false;
    std::string token;
    std::string deviceInfo = "{}";
    std::string launchParameter;
    TokenHandler onToken;
    MessageHandler onMessage;
};

}  // namespace engine::services
