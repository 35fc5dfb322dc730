#pragma once

#include <functional>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenScale.h"

// A coin that flies from where it was made to a counter in two legs: to a random bend point
// near its start (0.3 to 0.5 s, linear), then to 0.22 units below the end position (0.5 to
// 0.7 s, circular ease-in), growing on the way by its template's scale tween. On landing it
// reports the amount it carries and destroys its object. Every random draw comes from the
// world's seeded source. Not pooled.
class CoinObject : public engine::Component {
public:
    using AmountCallback = std::function<void(int)>;

    static constexpr const char* kSpineName = "coin";
    static constexpr const char* kIdleAnimation = "idle";
    static constexpr float kEndDrop = 0.22f;

    // Template settings and state.
    engine::Ref<engine::ui::Panel> rootPanel;
    engine::Vector3 EndPos;
    engine::Vector3 CenterPos;
    AmountCallback AniEndCallback;
    int coinCount = 0;
    float secondMoveTime = 0.0f;

    void Awake() override;
    void Start() override;

    // Stores the end, the amount and the callback and starts the first leg and the growth.
    void CoinMoveToFirst(engine::Vector3 endPos, int count, AmountCallback callback);
    void CoinMoveToSecond();
    void FinishMoveToObject();
    // Loads the coin's skeletal object on first use, else restarts its idle; then draws it just
    // above rootPanel on the UI layer.
    void SetCoinSpine();
    // Plays the scale tween (added when missing) over duration seconds.
    void StartTweenScaleUp(float duration);
    // A random point within 0.2 of start in x and y, at z 0.
    engine::Vector3 GetFirstCenter(engine::Vector3 start);
    float GetFireMoveTime();
    float GetSecondTime();

    engine::anim::SkeletonAnimation* spineAni() const { return _spineAni.get(); }
    engine::ui::TweenScale* tweenScale() const { return _tweenScale.get(); }

private:
    engine::Ref<engine::anim::SkeletonAnimation> _spineAni;
    engine::Ref<engine::ui::TweenScale> _tweenScale;
};
