#pragma once

#include <functional>
#include <string>

#include "ui/UIPnlView.h"
#include "ui/ViewTemplates.h"

// The templates this layer ships: the start-up and lobby scene views (small stand-ins until
// those screens are built) and the view manager's own pieces (anchor points, backdrop, loading
// and sync overlays, slider strip, blur layer).
using TemplateSink = std::function<void(std::string name, ViewTemplates::Builder builder)>;
void RegisterBuiltinViewTemplates(const TemplateSink& add);

// The start-up scene's view: its root panel and a status label.
class ConnectSceneStandIn : public UIPnlView {
public:
    engine::Ref<engine::ui::Label> lblStatus;
    void AutoSetting() override;
};

// The lobby scene's view: a few buttons over panels of depths 0 to 5.
class LobbySceneStandIn : public UIPnlView {
public:
    engine::Ref<engine::ui::Button> BtnPlay;
    engine::Ref<engine::ui::Button> BtnSetting;
    engine::Ref<engine::ui::Button> BtnQuit;
    void AutoSetting() override;
};
