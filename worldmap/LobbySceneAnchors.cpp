// The lobby view's first-frame layout pass: the HUD groups laid out on the design screen keep
// their distance from the screen edges they belong to on any other screen.
#include <string_view>

#include "core/Util.h"
#include "deco/DecorationIcon.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// The design screen's height in UI units.
constexpr float kLobbyDesignHeight = 1136.0f;
// On a notched screen the event column comes this far down and the wallet row hides this much
// further up.
constexpr float kNotchColumnDrop = 50.0f;
constexpr float kNotchWalletLift = 80.0f;

// The head-stage button's place in the side group on the design screen.
constexpr Vector3 kHeadStagePlace{-500.0f, -700.0f, 0.0f};
// How far above the head-stage button's centre an event icon's centre stays: half the button,
// a gap and half an icon.
constexpr float kHeadStageClearance = 48.0f + 10.0f + 55.0f;

struct AnchoredGroup {
    const char* path;
    eui::Anchor::Side side;
};
// The event column follows its pivot up and down and the left edge across.
constexpr AnchoredGroup kAnchoredGroups[] = {
    {"eventPos", eui::Anchor::Side::Left},
    {"menuIcons", eui::Anchor::Side::Top},
    {"sidePos", eui::Anchor::Side::TopRight},
    {"ChampionsRankPos", eui::Anchor::Side::Top},
};

const AnchoredGroup& GroupAt(std::string_view path) {
    for (const AnchoredGroup& group : kAnchoredGroups)
        if (path == group.path) return group;
    return kAnchoredGroups[0];
}

// How far a screen side lies from where it lies on the design screen (the anchor point of a
// side measured from the design screen's bottom centre).
Vector3 SideShift(UIManager& views, eui::Anchor::Side side) {
    return views.ConvertAnchorUIPosBaseBottom(side) - Vector3{0.0f, -kLobbyDesignHeight * 0.5f, 0.0f};
}

// Moves a group and the slide tweens on it by the same step, so its slide keeps its length.
void MoveGroup(GameObject* group, Vector3 to) {
    const Vector3 step = to - group->localPosition();
    group->SetLocalPosition(to);
    for (eui::TweenPosition* slide : group->GetComponents<eui::TweenPosition>()) {
        slide->from = slide->from + step;
        slide->to = slide->to + step;
    }
}

}  // namespace

void LobbyScene::Update() {
    if (!_initedAnchor) {
        _initedAnchor = true;
        UpdateAnchors();
    }
}

void LobbyScene::UpdateAnchors() {
    UIManager* views = UIManager::GetInstance();
    GameObject* root = gameObject();
    GameObject* pivot = root->Find("eventPosTopPivot");
    if (!_UpdateAnchorsInit) {
        _UpdateAnchorsInit = true;
        Util::MakeScreenSize(static_cast<float>(views->GetFullHeight()), {1.0f, 1.0f, 1.0f});
        const float h = Util::GetLocalScreenSize().y;
        if (pivot)
            pivot->SetLocalPosition(pivot->localPosition() +
                                    Vector3{0.0f, (h - kLobbyDesignHeight) * 0.5f, 0.0f});
        if (Util::IsIPhoneX()) {
            if (GameObject* wallet = root->Find("menuIcons/heartAndRuby"))
                if (auto* slide = wallet->GetComponent<eui::TweenPosition>()) slide->to.y += kNotchWalletLift;
            if (pivot)
                pivot->SetLocalPosition(pivot->localPosition() - Vector3{0.0f, kNotchColumnDrop, 0.0f});
        }
        for (const AnchoredGroup& group : kAnchoredGroups)
            if (GameObject* object = root->Find(group.path))
                _designPlaces.emplace_back(engine::Ref<GameObject>(object), object->localPosition());
    }
    const float pivotY = pivot ? pivot->localPosition().y : 0.0f;
    // The event column rises with its pivot; the other groups keep to their sides.
    const auto shiftOf = [&](const AnchoredGroup& group) {
        Vector3 shift = SideShift(*views, group.side);
        if (std::string_view(group.path) == "eventPos") shift.y += pivotY;
        return shift;
    };
    for (const auto& [ref, design] : _designPlaces) {
        GameObject* object = ref.get();
        if (!object) continue;
        for (const AnchoredGroup& group : kAnchoredGroups)
            if (object->name() == group.path) MoveGroup(object, design + shiftOf(group));
    }
    // The head-stage button and the decoration icon stand in the lower left corner, inside the
    // side and event groups: they move by what the corner moves, less what their group moved.
    const Vector3 corner = SideShift(*views, eui::Anchor::Side::BottomLeft);
    if (GameObject* select = root->Find("sidePos/sideIcons/selectStage"))
        select->SetLocalPosition(kHeadStagePlace + corner - shiftOf(GroupAt("sidePos")));
    DecorationIcon::PlaceCorner(root->Find("eventPos/eventIcons/btnDecoration"),
                                corner - shiftOf(GroupAt("eventPos")));
    // The event column stops above the head-stage button; what would go lower starts a second
    // column beside it. The column may have been laid out before this pass: it is laid out again.
    GameObject* head = root->Find("sidePos/sideIcons/selectStage/btnHeadStageOpen");
    if (EventIconNode* column = eventIconNode.get(); column && head)
        column->SetColumnFloor(column->gameObject()->InverseTransformPoint(head->position()).y +
                               kHeadStageClearance);
}
