#pragma once

#include <string>
#include <utility>

#include "engine/services/Attribution.h"
#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

// The scripted attribution service of tests: every call is recorded (events with their values
// as "key=value"); the conversion data answers its script on the next frame (the text is the
// data; a failure the error; silence never).
class FakeAttribution : public Attribution {
public:
    void Start(const std::string& developerKey, const std::string& appId) override {
        script.Record("Start", {developerKey, appId});
    }
    void RequestConversionData(ConversionCallback done) override {
        const ScriptedReply reply = script.Take("RequestConversionData");
        if (reply.kind == ScriptedReply::Kind::Silence) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([this, ok, text = reply.text, done = std::move(done)] {
            if (ok) ready = true;
            if (done) done(ok, text);
        });
    }
    std::string GetDeviceId() const override { return ready ? deviceId : std::string(); }
    void SetUserId(const std::string& userId) override { script.Record("SetUserId", {userId}); }
    void SetCurrencyCode(const std::string& code) override { script.Record("SetCurrencyCode", {code}); }
    void SetUninstallToken(const std::string& token) override { script.Record("SetUninstallToken", {token}); }
    void TrackEvent(const std::string& name, const EventValues& values) override {
        std::vector<std::string> args{name};
        for (const auto& [key, value] : values)
            args.push_back(key + "=" + value);
        script.Record("TrackEvent", std::move(args));
    }

    ScriptedCalls script;
    bool ready = false;
    std::string deviceId = "test-device";
};

}  // namespace engine::services
