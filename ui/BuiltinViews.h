#pragma once

#include <functional>
#include <string>

#include "ui/UIPnlView.h"
#include "ui/ViewTemplates.h"

// The templates this layer ships: the start-up view (a small stand-in until that screen is
// built), the lobby view (LobbyScene, of the world map) and the view manager's own pieces (anchor points,
// backdrop, loading and sync overlays, slider strip, blur layer).
using TemplateSink = std::function<void(std::string name, ViewTemplates::Builder builder)>;
void RegisterBuiltinViewTemplates(const TemplateSink& add);

// The start-up scene's stand-in view of this layer: its root panel and a status label with the
// plug-in start's progress. The game replaces it with the start-up flow's view (app/ConnectScene)
// unless a developer switch leaves the start-up scene at once; the view layer's tests use it.
class ConnectSceneStandIn : public UIPnlView {
public:
    // The start-up flow's storage-consent step.
    static constexpr int kStorageAgreeStep = 5;

    engine::Ref<engine::ui::Label> lblStatus;
    // Runs when the storage permission arrived from the platform (the consent step goes on).
    std::function<void(const std::string&)> onNativePermission;

    void AutoSetting() override;
    // Shows a progress text of the plug-in start in the status label.
    void SetInitLog(const std::string& text);
    void CallFromNativePermission(const std::string& text);
};
