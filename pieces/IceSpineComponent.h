#pragma once

#include <cstdint>

#include "core/IngameLayerOrder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

class Candy;
class EffectControl;
namespace engine::anim {
class MeshRenderer;
class SkeletonAnimation;
}  // namespace engine::anim

// The ice layer drawn over a piece ("Black_Ice"): the skeletal animation "Gimmick_ice" with one
// idle per ice count ("idle1", "idle2") and a break effect when a layer goes. When the last layer
// has gone and its effect has ended, it hides and tells the board it changed. Drawn one sorting
// order above its piece.
class IceSpineComponent : public engine::Component {
public:
    static constexpr const char* kObjectName = "Black_Ice";
    static constexpr const char* kSpineName = "Gimmick_ice";
    static constexpr int kEffectSortingOrder = 65;

    // Makes an overlay object under the parent (the pool's maker).
    static IceSpineComponent* Create(engine::GameObject* parent);

    void SetParentCandy(Candy* candy);
    // Loads the animation on first need (a count of 1 or more) and plays that count's idle once.
    void LoadIceImage(int iceCount);
    // Shows a change of the count (nothing before the first load).
    void DrawIce(int iceCount);
    void SetVisible(bool visible);
    // The piece's own order: ice draws at order + 1.
    void SetSortLayer(int order);
    // A layer order of the in-game scene as it is (a flying copy's ice).
    void SetSortLayer(IngameLayerOrder order);
    // Back to counted-from-zero; the break effect goes back to its pool.
    void DataReset();
    void OnDisable() override;

    engine::anim::SkeletonAnimation* GetSpine() const { return _spineIce.get(); }
    EffectControl* GetEffect() const { return _effectControl.get(); }
    int GetPrevIceCount() const { return _prevIceCount; }
    int GetSortingOrder() const;
    bool IsShown() const;

private:
    engine::Routine OnEffectUpdate();
    void OnEndedAnimation();
    static void TellBoard();

    engine::Ref<engine::anim::SkeletonAnimation> _spineIce;
    engine::Ref<engine::anim::MeshRenderer> _meshRender;
    engine::Ref<Candy> _parentCandy;
    engine::Ref<EffectControl> _effectControl;
    int _prevIceCount = 0;
    engine::RoutineHandle _OnEffectUpdate;
    uint64_t _completeListener = 0;
};
