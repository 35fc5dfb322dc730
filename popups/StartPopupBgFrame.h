#pragma once

#include <array>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"
#include "ui/RenderQueueModifier.h"

// The stage popup's animated background (on its part "bg"): a glass that fills with juice to the
// level of the stars (1 to 3) or shows the fail look (-1), with bubbles and two juice skeletons
// kept in front of and behind the fill. The skeletons and bubbles are made once and reused.
class StartPopupBgFrame : public engine::Component {
public:
    // How long a fill takes to rise from empty to full.
    static constexpr float kFillSeconds = 0.5f;

    engine::Ref<engine::ui::Sprite> imgBg;
    // The fills of 1, 2 and 3 stars, then the fail fill.
    std::array<engine::Ref<engine::ui::Sprite>, 4> fills;
    engine::Ref<engine::anim::SkeletonAnimation> _aniFront;
    engine::Ref<engine::anim::SkeletonAnimation> _aniBack;
    engine::Ref<RenderQueueModifier> _rendereQueueAniFront;
    engine::Ref<RenderQueueModifier> _rendereQueueAniBack;
    std::array<engine::Ref<engine::GameObject>, 3> bubbles;
    std::array<engine::Ref<RenderQueueModifier>, 3> bubbleQueues;
    engine::Vector3 _effectOffset;
    int sortingOrder = 0;

    void AutoSetting();
    void SetBg(int starNum);
    bool IsInitedSpineAnimation() const { return static_cast<bool>(_aniFront); }
    // Takes the two juice skeletons from the object pool; order is the popup's root sorting order.
    void InitSpineAnimation(int order);
    void SetVisibleSpineAnimation(bool isVisible);
    void SetBubbleEffect(int star);
    void PlayJuiceAnimation(int star);
    void PlayJuiceIdleAnimation(int star);
    void CompleteJuiceStartAnimation();
    // The shown fill texture (null for the empty glass); tests read it.
    engine::ui::Sprite* ShownFill() const;
    // The animation the front skeleton plays now, or the empty text.
    std::string FrontAnimation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ui::Sprite* Fill(int star) const;
    void MakeBubble(int index);
    void ApplyQueues(engine::ui::Widget* target);
    void ListenForStartEnd();
    engine::Routine RiseFill(engine::Ref<engine::ui::Sprite> fill);

    engine::RoutineHandle _rise;
    bool _listening = false;
};
