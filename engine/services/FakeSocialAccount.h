/*
 * Test double whose calls mostly pass through `script`, which records them and picks the reply;
 * CallNextFrame then carries the outcome to the caller. Log-in and start state changes inside that
 * deferred callback, so a test has to run a frame before reading it. LogOut takes effect at once.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"
#include "engine/services/SocialAccount.h"

namespace engine::services {

// The scripted account service of tests. Every call is recorded. `Start` answers on the next
// frame (started unless its script fails; silence never calls back). A log-in answers "ok",
// "cancel" or an error by its script (silence: never); an ok log-in takes `userId` and `token`.
// A graph query answers the scripted text as its result (a failure: an error).
class FakeSocialAccount : public SocialAccount {
public:
    void Start(StartCallback done) override {
        const ScriptedReply reply = script.Take("Start");
        // Silence leaves before anything is scheduled, so `started` keeps its earlier value as
        // well.
        if (reply.kind == ScriptedReply::Kind::Silence) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        // The callback holds a plain `this`, so the double must still exist when the next frame
        // runs.
        CallNextFrame([this, ok, done = std::move(done)] {
            // Set before `done` runs, because the caller learns the outcome only by asking
            // IsStarted.
            started = ok;
            if (done) done();
        });
    }
    bool IsStarted() const override { return started; }
    bool IsLoggedIn() const override { return loggedIn; }
    void ActivateApp() override { script.Record("ActivateApp"); }
    void LogInWithRead(const std::vector<std::string>& permissions, LoginCallback done) override {
        LogIn("LogInWithRead", permissions, std::move(done));
    }
    void LogInWithPublish(const std::vector<std::string>& permissions, LoginCallback done) override {
        LogIn("LogInWithPublish", permissions, std::move(done));
    }
    void GraphQuery(const std::string& pathOrNextPage, GraphCallback done) override {
        const ScriptedReply reply = script.Take("GraphQuery", {pathOrNextPage});
        // A null `done` drops just the answer: Take has already recorded the call and used up a
        // queued reply.
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([ok, text = reply.text, done = std::move(done)] { done(ok, text); });
    }
    // `userId` keeps its value while logged out; `loggedIn` alone decides whether it is shown, so
    // a test may set it before the log-in.
    std::string UserId() const override { return loggedIn ? userId : std::string(); }
    std::string AccessToken() const override { return loggedIn ? token : std::string(); }
    std::vector<std::string> Permissions() const override { return permissions; }
    void LogOut() override {
        script.Record("LogOut");
        loggedIn = false;
    }
    void LogPurchase(double price, const std::string& currency,
                     const std::map<std::string, std::string>& parameters) override {
        // to_string writes six decimals and the map iterates by name: 0.99, "USD", {b:2, a:1} is
        // recorded as "0.990000", "USD", "a=1", "b=2".
        std::vector<std::string> args{std::to_string(price), currency};
        for (const auto& [name, value] : parameters)
            args.push_back(name + "=" + value);
        script.Record("LogPurchase", std::move(args));
    }
    void AppRequest(const std::string& message, const std::vector<std::string>& to,
                    RequestCallback done) override {
        // The message is argument 0 and the recipients follow from index 1, so an empty `to`
        // records the message alone.
        std::vector<std::string> args{message};
        args.insert(args.end(), to.begin(), to.end());
        const ScriptedReply reply = script.Take("AppRequest", std::move(args));
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([ok, text = reply.text, done = std::move(done)] { done(ok, text); });
    }

    void AppRequestDialog(const std::string& message, const std::string& filter, const std::string& title,
                          RequestCallback done) override {
        const ScriptedReply reply = script.Take("AppRequestDialog", {message, filter, title});
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([ok, text = reply.text, done = std::move(done)] { done(ok, text); });
    }

    ScriptedCalls script;
    bool started = false;
    bool loggedIn = false;
    std::string userId = "1001";
    std::string token = "fb-test-1001";
    std::vector<std::string> permissions;

private:
    // Shared by both log-ins; `call` selects the script entry, so read and publish log-ins are
    // scripted separately.
    void LogIn(const std::string& call, const std::vector<std::string>& asked, LoginCallback done) {
        const ScriptedReply reply = script.Take(call, asked);
        if (reply.kind == ScriptedReply::Kind::Silence) return;
        SocialLoginResult result = SocialLoginResult::Ok;
        // The kind is tested before the text: Fail("cancel") gives Error, Answer("cancel") gives
        // Cancel, and an answer with other text, even empty, gives Ok.
        if (reply.kind == ScriptedReply::Kind::Fail)
            result = SocialLoginResult::Error;
        else if (reply.text == "cancel")
            result = SocialLoginResult::Cancel;
        CallNextFrame([this, result, asked, error = reply.text, done = std::move(done)] {
            if (result == SocialLoginResult::Ok) {
                loggedIn = true;
                // Replaces the list rather than adding to it: a read log-in for "a" followed by a
                // publish log-in for "b" leaves just "b". Cancel and Error leave the earlier state
                // untouched.
                permissions = asked;
            }
            // Runs after the state is updated, so the handler already sees the new log-in.
            if (done) done(result, result == SocialLoginResult::Error ? error : std::string());
        });
    }
};

}  // namespace engine::services
