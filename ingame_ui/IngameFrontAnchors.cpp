// The in-game HUD's screen layout: the parts laid out on the 640 x 1136 design screen keep their
// distance from the screen edges they belong to on a taller or wider screen, and the backdrop's
// top and bottom bands reach those edges. The board and the booster bar under it stay in the
// middle.
#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "ingame_ui/CatNode.h"
#include "ingame_ui/IngameBackGround.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameFrontScoreNode.h"
#include "ingame_ui/IngameSideTooltipNode.h"
#include "ingame_ui/IngameWarningLimitNode.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

using Side = eui::Anchor::Side;

constexpr float kHudDesignHalfHeight = 568.0f;

struct HudPart {
    const char* path;
    Side side;
};
// The band over the board (score ring, goals, moves) and the strip under it (character, pause
// button, low-moves and side tooltips) keep to the top; on a wide screen the score ring and the
// moves move out to their sides, while the strip stays over the board's corners. The booster bar stays under
// the board, its band (and the skip banner over it) reaching down to the bottom edge.
constexpr HudPart kHudParts[] = {
    {IngameFrontScoreNode::kObjectName, Side::TopLeft},
    {IngameFrontLimitNode::kObjectName, Side::TopRight},
    {IngameWarningLimitNode::kObjectName, Side::Top},
    {IngameSideTooltipNode::kObjectName, Side::Top},
    {CatNode::kObjectName, Side::Top},
    {"btnStop", Side::Top},
    {"MissionPanelNode/Pos/RemoveMissionNode", Side::Top},
    {"MissionPanelNode/Pos/MissionNode0", Side::Top},
    {"MissionPanelNode/Pos/MissionNode2", Side::Top},
    {"MissionPanelNode/Pos/MissionNode4", Side::Top},
    {"MissionPanelNode/Pos/MissionNode6", Side::Top},
    {"MissionPanelNode/Pos/MissionNode7", Side::Top},
};

// How far a screen side lies from where it lies on the design screen.
Vector3 HudSideShift(UIManager& views, Side side) {
    return views.ConvertAnchorUIPosBaseBottom(side) - Vector3{0.0f, -kHudDesignHalfHeight, 0.0f};
}

// Moves a part and the slide tweens on it by the same step, so a slide keeps its length.
void ShiftHudPart(GameObject* part, Vector3 step) {
    part->SetLocalPosition(part->localPosition() + step);
    for (eui::TweenPosition* slide : part->GetComponents<eui::TweenPosition>()) {
        slide->from = slide->from + step;
        slide->to = slide->to + step;
    }
}

// A band of the backdrop grows by `grow` toward the edge it lies at (up for a positive
// `toward`), and spans the screen across.
void StretchBand(eui::Sprite* band, float grow, float toward, int width) {
    if (!band) return;
    GameObject* object = band->gameObject();
    band->SetDimensions(std::max(band->width(), width), band->height() + static_cast<int>(grow));
    object->SetLocalPosition(object->localPosition() + Vector3{0.0f, toward * grow * 0.5f, 0.0f});
}

}  // namespace

void IngameFrontNode::UpdateAnchors() {
    if (_initedAnchor) return;
    _initedAnchor = true;
    UIManager* views = UIManager::GetInstance();
    GameObject* root = gameObject();
    for (const HudPart& part : kHudParts)
        if (GameObject* object = root->Find(part.path)) ShiftHudPart(object, HudSideShift(*views, part.side));
}

void IngameBackGround::FitScreen() {
    if (_fitted) return;
    _fitted = true;
    UIManager* views = UIManager::GetInstance();
    const float grow = HudSideShift(*views, Side::Top).y;
    const int width = views->GetFullWidth();
    if (grow <= 0.0f && width <= static_cast<int>(2.0f * 320.0f)) return;
    StretchBand(_spriteTop.get(), std::max(grow, 0.0f), 1.0f, width);
    StretchBand(_spriteBottom.get(), std::max(grow, 0.0f), -1.0f, width);
    if (eui::Sprite* mid = _spriteMid.get()) mid->SetDimensions(std::max(mid->width(), width), mid->height());
}
