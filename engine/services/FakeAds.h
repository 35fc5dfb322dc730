#pragma once

#include <set>
#include <string>
#include <utility>

#include "engine/services/Ads.h"
#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

// The scripted ad service of tests. Every call is recorded. `Start` and `Load` answer their
// script on the next frame (a load's failure raises `failed` with the text; silence: nothing).
// `Show` of a loaded slot raises `opened` at once; the test ends the ad with Finish (rewarded
// for the rewarded slot when asked, then closed with `network`).
class FakeAds : public Ads {
public:
    void Start(std::function<void(bool ok)> done) override {
        const ScriptedReply reply = script.Take("Start");
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([ok, done = std::move(done)] { done(ok); });
    }
    void SetConsent(bool personalised) override { script.Record("SetConsent", {personalised ? "1" : "0"}); }
    void SetUnderAgeOfConsent(bool underAge) override {
        script.Record("SetUnderAgeOfConsent", {underAge ? "1" : "0"});
    }
    void SetListener(AdListener value) override { listener = std::move(value); }
    void Load(AdSlot slot) override {
        const ScriptedReply reply = script.Take("Load", {std::string(AdSlotName(slot))});
        if (reply.kind == ScriptedReply::Kind::Silence) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([this, slot, ok, error = reply.text] {
            if (ok) {
                loaded.insert(slot);
                if (listener.loaded) listener.loaded(slot);
            } else if (listener.failed) {
                listener.failed(slot, error);
            }
        });
    }
    bool IsLoaded(AdSlot slot) const override { return loaded.count(slot) > 0; }
    bool Show(AdSlot slot) override {
        script.Record("Show", {std::string(AdSlotName(slot))});
        if (!IsLoaded(slot)) return false;
        loaded.erase(slot);
        showing = slot;
        if (listener.opened) listener.opened(slot);
        return true;
    }
    void Finish(bool watchedToTheEnd = true) {
        if (showing == AdSlot::Rewarded && watchedToTheEnd && listener.rewarded) listener.rewarded(showing);
        if (listener.closed) listener.closed(showing, network);
    }

    ScriptedCalls script;
    AdListener listener;
    std::set<AdSlot> loaded;
    AdSlot showing = AdSlot::Rewarded;
    std::string network = "test-network";
};

}  // namespace engine::services
