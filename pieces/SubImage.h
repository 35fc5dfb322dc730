#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
namespace anim {
class SkeletonAnimation;
}
namespace ui {
class Sprite;
}
}  // namespace engine

// An image in a cell that is not a piece: the steaming bread on each rescue cell of a phase
// (object template "BlockNest").
class SubImage : public engine::Component {
public:
    enum class SubImageType : int { RescueInfo = 0, FiveColorMain = 3 };

    // Makes a "BlockNest" object under the parent: its own sprite, and this component.
    static SubImage* Create(engine::GameObject* parent);

    // Sets the image up for the cell: a rescue cell shows the bread skin playing its idle, with
    // the steam effect, over the object's placeholder sprite "BlockNest".
    void SetSubImage(int row, int column, SubImageType type, int index);

    engine::anim::SkeletonAnimation* GetSkeletonAnimation() const { return _skeletonAnimation.get(); }
    int GetRow() const { return row; }
    int GetColumn() const { return column; }
    SubImageType GetSubImageType() const { return subImageType; }

    const std::string cBreadSkin = "block_12";
    const std::string cBreadIdle = "idle_12";

private:
    int column = 0;
    int row = 0;
    int index = 0;
    SubImageType subImageType = SubImageType::RescueInfo;
    engine::Ref<engine::ui::Sprite> pImage;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
};
