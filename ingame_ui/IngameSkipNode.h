#pragma once

#include "engine/scene/Object.h"
#include "ui/UIPnlView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Sprite;
}
class TweLabel;

// The skip banner of the bonus scoring (view 62): the background "itemBG/bgBottom", which grows
// or shrinks by half the screen's difference from the 1136-unit design height, and the plate
// "Sprite" with the skip text (text 8), kept 222 units wider than the text. The skip itself is a
// held touch on the board; of its own the banner only answers the back key (it hides and asks
// to quit).
class IngameSkipNode : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "IngameSkipNode";
    static constexpr int kDesignHeight = 1136;
    // The banner's top edge and height on the design screen: it reaches the bottom edge.
    static constexpr float kBannerTop = -408.0f;
    static constexpr int kBannerHeight = 160;
    static constexpr int kPlateMargin = 222;
    static constexpr int kSkipTextId = 8;

    // Makes the banner's root with its children under parent.
    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    bool CallAndoirdBackKey() override;

    int authoredBackgroundHeight() const { return _nBGHeight; }
    engine::ui::Sprite* background() const { return _spBackGround.get(); }
    engine::ui::Sprite* plate() const { return _lblBack.get(); }
    TweLabel* label() const { return _lblSkip.get(); }

private:
    engine::Ref<engine::ui::Sprite> _spBackGround;
    int _nBGHeight = 0;
    engine::Ref<engine::ui::Sprite> _lblBack;
    engine::Ref<TweLabel> _lblSkip;
};
