#pragma once

#include <string>
#include <utility>

#include "engine/services/DeviceInfo.h"

namespace engine::services {

// The desktop stand-in. Reachable unless the setting "offline" is true; the model is
// "Linux desktop" and the graphics device "Desktop renderer" unless the settings "deviceModel" and
// "graphicsDevice" say otherwise; the OS text comes from uname; the language from LC_ALL, then
// LC_MESSAGES, then LANG (the first that is set and not empty); the clipboard lives in memory.
class DesktopDeviceInfo : public DeviceInfo {
public:
    bool IsInternetReachable() const override;
    std::string DeviceModel() const override;
    std::string GraphicsDeviceText() const override;
    std::string OperatingSystemText() const override;
    DeviceLanguage Language() const override;
    std::string GetClipboard() const override { return clipboard_; }
    void SetClipboard(std::string text) override { clipboard_ = std::move(text); }

private:
    std::string clipboard_;
};

}  // namespace engine::services
