#include "pieces/PopcornFakeCandy.h"

#include "engine/ui/TweenHandle.h"

PopcornFakeCandy* PopcornFakeCandy::MakeFakeCandy() {
    return TakeFromPool<PopcornFakeCandy>(kPoolKey);
}

void PopcornFakeCandy::CollectPopcornAnimation(engine::Vector3 target, float duration,
                                               ccFakeCandyFinishAnimation callback) {
    _isPlayingAnimation = true;
    SetFakeFinishAnimation(std::move(callback));
    SliceFlyCandy();
    // The curve draws its own flight time of 0.6 to 0.8 s, the range the popcorn's was drawn in.
    float drawn = duration;
    const engine::Ref<FakeCandy> self(this);
    engine::ui::TweenHandle move = FlyCurveTo(target, engine::ui::Ease::InSine, drawn);
    move.OnComplete([self] {
        if (FakeCandy* copy = self.get()) copy->FinishFakeAnimation();
    });
}
