#pragma once

#include <string>
#include <utility>

#include "engine/services/DeviceInfo.h"

namespace engine::services {

// The scripted device of tests: every fact is a field with a setter.
class FakeDeviceInfo : public DeviceInfo {
public:
    bool IsInternetReachable() const override { return reachable_; }
    std::string DeviceModel() const override { return model_; }
    std::string GraphicsDeviceText() const override { return graphics_; }
    std::string OperatingSystemText() const override { return os_; }
    DeviceLanguage Language() const override { return language_; }
    std::string GetClipboard() const override { return clipboard_; }
    void SetClipboard(std::string text) override { clipboard_ = std::move(text); }

    void SetReachable(bool reachable) { reachable_ = reachable; }
    void SetDeviceModel(std::string model) { model_ = std::move(model); }
    void SetGraphicsDeviceText(std::string text) { graphics_ = std::move(text); }
    void SetOperatingSystemText(std::string text) { os_ = std::move(text); }
    void SetLanguage(DeviceLanguage language) { language_ = language; }

private:
    bool reachable_ = true;
    std::string model_ = "Test device";
    std::string graphics_ = "Test renderer";
    std::string os_ = "Test OS";
    DeviceLanguage language_ = DeviceLanguage::English;
    std::string clipboard_;
};

}  // namespace engine::services
