#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {
class PopupList;
class Label;
class Button;
}  // namespace engine::ui

// A developer login panel of the first scene (a preset list, a guest-id label and a login
// button). It never shows: whenever it is enabled it deactivates its own object.
class ConnectDebug : public engine::Component {
public:
    engine::Ref<engine::ui::PopupList> popupList;
    engine::Ref<engine::ui::Label> guestIdLabel;
    engine::Ref<engine::ui::Button> loginButton;

    void OnEnable() override;
};
