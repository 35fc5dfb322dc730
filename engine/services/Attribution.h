#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::services {

// The install-attribution analytics service: its start (developer key and app id), the
// conversion data (or a failure), the service's device id (empty before the service is ready),
// the customer user id, the currency code, the uninstall-tracking token and events with ordered
// values. One instance is current: the desktop stand-in unless a test installs a double. Main
// thread only; the conversion data comes on a later frame.
class Attribution {
public:
    using ConversionCallback = std::function<void(bool ok, const std::string& dataOrError)>;
    using EventValues = std::vector<std::pair<std::string, std::string>>;

    virtual ~Attribution() = default;

    virtual void Start(const std::string& developerKey, const std::string& appId) = 0;
    virtual void RequestConversionData(ConversionCallback done) = 0;
    virtual std::string GetDeviceId() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetCurrencyCode(const std::string& code) = 0;
    virtual void SetUninstallToken(const std::string& token) = 0;
    virtual void TrackEvent(const std::string& name, const EventValues& values) = 0;

    static Attribution& Current();
    // Installs a service (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<Attribution> service);
};

}  // namespace engine::services
