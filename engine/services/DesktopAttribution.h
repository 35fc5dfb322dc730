#pragma once

#include <filesystem>
#include <string>

#include "engine/services/Attribution.h"

namespace engine::services {

// The desktop stand-in: the conversion data ({"status": "organic"}) comes on the next frame
// after a start; the device id is "desktop" from then on; events are appended to
// "analytics.jsonl" in the persistent data folder, one JSON object a line ({"event", "values":
// [[key, value], ...]}, values in their order). Tokens are never written.
class DesktopAttribution : public Attribution {
public:
    void Start(const std::string& developerKey, const std::string& appId) override;
    void RequestConversionData(ConversionCallback done) override;
    std::string GetDeviceId() const override { return ready_ ? "desktop" : std::string(); }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void SetCurrencyCode(const std::string& code) override { currency_ = code; }
    void SetUninstallToken(const std::string& token) override { hasUninstallToken_ = !token.empty(); }
    void TrackEvent(const std::string& name, const EventValues& values) override;

    static std::filesystem::path FilePath();

private:
    bool started_ = false;
    bool ready_ = false;
    bool hasUninstallToken_ = false;
    std::string userId_;
    std::string currency_;
};

}  // namespace engine::services
