#pragma once

#include <string>

#include "core/cSingletonObject.h"

// The install-attribution manager, as far as the app service object needs it so far: it starts
// the attribution service when it is created (developer key and app id from the settings
// "attributionDevKey" and "attributionAppId") and asks for the conversion data; it counts as
// initialised once that data arrived (not on an error). The events come with the analytics
// subsystem.
class AppsFlyerManager : public cSingletonObject<AppsFlyerManager> {
public:
    void Awake() override;

    bool GetInit() const { return _init; }
    bool GetSuccess() const { return _success; }
    // The service's device id once it is ready; empty before.
    std::string GetAppsflyerId() const;
    // The push token, for uninstall tracking.
    void SetUninstallToken(const std::string& token);

private:
    bool _init = false;
    bool _success = false;
};
