#pragma once

#include "ui/UIPnlView.h"

namespace engine {
class GameObject;
}

// The skip banner of the bonus scoring (view 62): the background "itemBG/bgBottom" and the plate
// "Sprite" with the skip text. The skip itself is a held touch on the board; the banner has no
// behaviour of its own beyond its view id.
class IngameSkipNode : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "IngameSkipNode";

    // Makes the banner's root with its children under parent.
    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
};
