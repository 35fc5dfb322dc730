#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/scene/Math.h"
#include "engine/ui/KeptDrawList.h"

namespace engine {
class World;
}

namespace engine::ui {
class Panel;
}

namespace engine::render {

// The window's render list, kept from frame to frame: after each Update its commands are those
// RenderList::Build(world) would give at that moment. The widgets come from a ui::KeptDrawList;
// only the commands of widgets whose items changed are written again, and of those whose command
// also reads the scene (a label's scale, a sprite's material) each is compared every frame. The
// animation renderers' and the immediate-mode GUI's commands are made anew each frame (they
// move with time).
class KeptRenderList {
public:
    void Update(World& world);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // How the widgets' part went in the last update.
    ui::KeptDrawList::Outcome widgets() const { return widgetsOutcome_; }

private:
    struct AnimSource {
        GameObject* object = nullptr;
        ui::Panel* panel = nullptr;
        int64_t index = 0;
    };
    void Merge();

    ui::KeptDrawList widgets_;
    ui::KeptDrawList::Outcome widgetsOutcome_ = ui::KeptDrawList::Outcome::Collected;
    std::vector<DrawCommand> commands_;
    size_t ownCount_ = 0;  // commands before the GUI's
    // The objects of the walk that carry an animation renderer (fixed while the tree is).
    std::vector<AnimSource> animSources_;
    std::vector<AnimSource> foundSources_;
    std::vector<DrawCommand> anim_;
    std::vector<ui::DrawKey> animKeys_;
    // Where each widget item's command and each animation command stand in commands_.
    std::vector<uint32_t> itemSlot_;
    std::vector<uint32_t> animSlot_;
    // Items whose command reads more than the item (labels, sprites with a material).
    std::vector<uint32_t> readsScene_;
    float screen_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool merged_ = false;
    // A button was held down at the last update: its pressed look is drawn by a full merge.
    bool pressedLast_ = false;
};

}  // namespace engine::render
