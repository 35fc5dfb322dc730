#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/services/AppPlugin.h"
#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

// The scripted app plug-in of tests: every fact is a field; every call is recorded; the
// permission request answers by its script on the next frame ("granted" or "denied"; a failure
// answers denied; silence never answers).
class FakeAppPlugin : public AppPlugin {
public:
    void CopyString(const std::string& text) override {
        script.Record("CopyString", {text});
        clipboard = text;
    }
    std::string GetClipboard() const override { return clipboard; }
    std::string GetSdkLevel() const override { return sdkLevel; }
    std::string GetOsVersion() const override { return osVersion; }
    bool GetStoragePermission() const override { return storagePermission; }
    bool GetPrePermissionPopupCheck() const override { return mayAsk; }
    void RequestStoragePermission(std::function<void(bool granted)> done) override {
        const ScriptedReply reply = script.Take("RequestStoragePermission");
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool granted = reply.kind == ScriptedReply::Kind::Answer && reply.text != "denied";
        CallNextFrame([this, granted, done = std::move(done)] {
            storagePermission = granted;
            done(granted);
        });
    }
    void OpenSettingsPage() override { script.Record("OpenSettingsPage"); }
    std::string GetAdvertisingId() const override { return advertisingId; }
    std::string GetCountryCode() const override { return countryCode; }
    void ShareText(const std::string& text) override { script.Record("ShareText", {text}); }

    ScriptedCalls script;
    std::string clipboard;
    std::string sdkLevel = "30";
    std::string osVersion = "Test OS";
    bool storagePermission = true;
    bool mayAsk = true;
    std::string advertisingId;
    std::string countryCode = "US";
};

}  // namespace engine::services
