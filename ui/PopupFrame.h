#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

enum class CommonPopupBgType : int {
    CommonBg = 0,
    OrangeBg = 1,
};

// The frame of a popup view (the child "frame"): its background sprite ("imgBg", or the theme
// skin's "imgBg_event") and the decoration around it. Big and medium frames get an animated wave
// (skeletal asset "popup_01") with a bubble effect and up to three rising particles that follow
// the wave's bones "fx_01" to "fx_03"; small frames get the bubble alone. A view calls AutoSetting
// when it is set up, SetEffect when shown, SetUpsidePerEffect when its show animation is done and
// Hide when it hides. The effects draw just in front of the background, at the sorting order of
// the top view's root panel.
class PopupFrame : public engine::Component {
public:
    enum class SizeType : int { Big = 0, Medium = 1, Small = 2 };

    // How the frame makes its decoration. The defaults make a child with a skeletal animation of
    // the asset for a skeleton, and a plain child named after the effect for an effect.
    struct Services {
        std::function<engine::GameObject*(const std::string& asset, engine::GameObject* parent)>
            loadSpineObject;
        std::function<engine::GameObject*(const std::string& effect, engine::GameObject* parent)>
            loadEffectObject;
        // Starts an effect under parent at a world position on a sorting layer and order.
        std::function<engine::GameObject*(const std::string& effect, engine::GameObject* parent,
                                          engine::Vector3 worldPosition, const std::string& sortingLayer,
                                          int sortingOrder)>
            playEffect;
        std::function<bool()> isLowQualityDevice;
        // Whether an atlas holds a sprite (the theme-skin frames); by default, whether the packaged
        // data holds its picture (engine::ui::SpriteAtlas).
        std::function<bool(const std::string& atlas, const std::string& sprite)> atlasHasSprite;
    };
    static Services& services();
    // Puts the default services back (tests).
    static void ResetServices();

    engine::Ref<engine::ui::Panel> rootPanel;
    SizeType sizeType = SizeType::Medium;
    engine::Ref<engine::ui::Sprite> imgBg;
    engine::Ref<engine::ui::Sprite> imgBg_Event;
    engine::Ref<engine::ui::Widget> dummyDepth_0;
    engine::Ref<engine::ui::Widget> dummyDepth_1;
    engine::Ref<engine::ui::Widget> dummyDepth_2;
    engine::Vector3 spineOffset;
    engine::Vector3 _upsideOffset;
    bool skinEvent = false;
    engine::Ref<engine::GameObject> spineObj;

    // Stores the size and the root panel, then runs the size's set-up.
    void AutoSetting(SizeType size, engine::ui::Panel* root);
    void AutoSettingBigSize();
    void AutoSettingMediumSize();
    void AutoSettingSmallSize();
    // With true, uses the theme skin's frame sprite when its atlas holds it.
    void SetEventFrame(bool isSkinEvent);
    void SetCommonPopupBgSprite(CommonPopupBgType type);
    // Switches the placeholder widgets on and makes or re-sorts the decoration.
    void SetEffect();
    void SetMediumSizeEffect();
    void SetSmallSizeEffect();
    // Big and medium: re-sorts the wave and the bubble.
    void UpdateEffectRendererQueue();
    // Starts the rising particles on the wave's bones (not on small frames or low-quality
    // devices).
    void SetUpsidePerEffect();
    // Destroys the bubble and the particles; the wave stays.
    void Hide();
    // Resizes the background to the height and puts it at (0, y, 0).
    void SetPosHeight(int y, int height);

    // Moves the particles along their bones.
    void LateUpdate() override;

    engine::GameObject* popupBubble() const { return _popupBubble.get(); }
    engine::anim::SkeletonAnimation* popupWave() const { return _popupWaveAnimation.get(); }
    engine::GameObject* upsideParticle(int index) const;

private:
    engine::ui::Sprite* FindSprite(const char* name) const;
    engine::ui::Widget* EffectTarget() const;
    int RootSortingOrder() const;
    int TopViewSortingOrder() const;
    void SortEffect(engine::GameObject* effect, int sortingOrder);
    static void AddModifier(engine::GameObject* effect, engine::ui::Widget* target, int sortingOrder);

    engine::Ref<engine::GameObject> _popupBubble;
    engine::Ref<engine::anim::SkeletonAnimation> _popupWaveAnimation;
    std::array<engine::Ref<engine::GameObject>, 3> _upside_par;
    std::array<std::string, 3> _boneFx;  // names of the bones found, empty until found
};
