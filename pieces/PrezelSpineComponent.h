#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Candy;
namespace engine::anim {
class MeshRenderer;
class SkeletonAnimation;
}  // namespace engine::anim

// The pretzel layer drawn over a piece ("Black_Prezel"): the skeletal animation
// "Gimmick_pretzel" playing "idle", two sorting orders above its piece (over the ice).
class PrezelSpineComponent : public engine::Component {
public:
    static constexpr const char* kObjectName = "Black_Prezel";
    static constexpr const char* kSpineName = "Gimmick_pretzel";

    static PrezelSpineComponent* Create(engine::GameObject* parent);

    void SetParentCandy(Candy* candy) { _parentCandy = candy; }
    // Loads the animation on first need (a count of 1 or more) and plays "idle" once.
    void LoadIceImage(int prezelCount);
    void SetVisible(bool visible);
    // The piece's own order: the pretzel draws at order + 2, a little in front of the piece.
    void SetSortLayer(int order);
    // The pretzel has no look per count.
    void DrawPrezel(int /*prezelCount*/) {}

    engine::anim::SkeletonAnimation* GetSpine() const { return _spine.get(); }
    int GetSortingOrder() const;

private:
    void OnEndedAnimation();

    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    engine::Ref<engine::anim::MeshRenderer> _meshRender;
    engine::Ref<Candy> _parentCandy;
    int _prevBrezelCount = 0;
};
