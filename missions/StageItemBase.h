#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "pieces/ColorType.h"

namespace engine::anim {
class SkeletonAnimation;
}

// A booster's board object under the booster use panel: it shows the booster on the aimed cell
// and, once the use is accepted, plays it on the board and reports its end through the finish
// callback. The panel calls SetData, LoadStateItem, SpineDepth, SetColorType and
// RefreshCandyColor when it opens, and UseStageItem(true, callback) once the use is accepted.
class StageItemBase : public engine::Component {
public:
    using FinishCallback = std::function<void()>;

    virtual void PlayIdle() {}
    virtual void SetColorType(ColorType /*color*/) {}
    virtual void LoadStateItem() {}
    virtual void SpineDepth(int /*sortingOrder*/) {}
    virtual void UseStageItem(bool /*success*/, FinishCallback callback) {
        _onFinishAction = std::move(callback);
    }
    virtual void RefreshCandyColor() {}

    void SetData(int row, int column) {
        _row = row;
        _column = column;
    }
    int row() const { return _row; }
    int column() const { return _column; }
    bool isStartAnimation() const { return _isStartAnimation; }
    void isStartAnimation(bool value) { _isStartAnimation = value; }

protected:
    // Runs the finish callback once.
    void Finish();
    // A skeletal look of the asset under the object (made once, then reused).
    engine::anim::SkeletonAnimation* LoadSkeleton(const char* asset);
    // The hammer's and the brush's look: shown, looping "idle", and the end of "attack" on an aimed
    // cell reporting the booster's end.
    void LoadAttackLook(const char* asset);
    void PlayIdleLook();
    void PlayAttackLook();

    engine::Ref<engine::GameObject> _objItem;
    engine::Ref<engine::anim::SkeletonAnimation> _curAni;
    int _row = -1;
    int _column = -1;
    bool _isStartAnimation = false;
    FinishCallback _onFinishAction;
};
