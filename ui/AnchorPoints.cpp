/*
 * Keeps references to eight edge and corner anchors that sit on child objects with fixed names.
 * Build creates those children from kPoints, and AutoSetting finds them again by name, so the
 * strings in both places must match. UpdateAnchors walks the same table and reaches each reference
 * through AnchorOf.
 */
#include "ui/AnchorPoints.h"

#include <array>
#include <utility>

using engine::ui::Anchor;

namespace {

struct PointName {
    Anchor::Side side;
    const char* name;
};

constexpr std::array<PointName, 8> kPoints = {{
    {Anchor::Side::TopLeft, "anchorTopLeft"},
    {Anchor::Side::Top, "anchorTop"},
    {Anchor::Side::TopRight, "anchorTopRight"},
    {Anchor::Side::Left, "anchorLeft"},
    {Anchor::Side::Right, "anchorRight"},
    {Anchor::Side::BottomLeft, "anchorBottomLeft"},
    {Anchor::Side::Bottom, "anchorBottom"},
    {Anchor::Side::BottomRight, "anchorBottomRight"},
}};

}  // namespace

void AnchorPoints::AutoSetting() {
    engine::GameObject* self = gameObject();
    // A missing child, or one without an Anchor, gives a null reference, which UpdateAnchors later
    // skips.
    auto take = [self](const char* name) {
        engine::GameObject* child = self->Find(name);
        return engine::Ref<Anchor>(child ? child->GetComponent<Anchor>() : nullptr);
    };
    anchorTopLeft = take("anchorTopLeft");
    anchorTop = take("anchorTop");
    anchorTopRight = take("anchorTopRight");
    anchorLeft = take("anchorLeft");
    anchorRight = take("anchorRight");
    anchorBottomLeft = take("anchorBottomLeft");
    anchorBottom = take("anchorBottom");
    anchorBottomRight = take("anchorBottomRight");
}

void AnchorPoints::Awake() {
    // Only anchorTop is tested: once it is set, the other seven references stay as they are, null
    // or not.
    if (!anchorTop) AutoSetting();
}

Anchor* AnchorPoints::AnchorOf(Anchor::Side side) const {
    switch (side) {
        case Anchor::Side::TopLeft:
            return anchorTopLeft.get();
        case Anchor::Side::Top:
            return anchorTop.get();
        case Anchor::Side::TopRight:
            return anchorTopRight.get();
        case Anchor::Side::Left:
            return anchorLeft.get();
        case Anchor::Side::Right:
            return anchorRight.get();
        case Anchor::Side::BottomLeft:
            return anchorBottomLeft.get();
        case Anchor::Side::Bottom:
            return anchorBottom.get();
        case Anchor::Side::BottomRight:
            return anchorBottomRight.get();
        // A side outside the eight has no field here, so callers must handle null.
        default:
            return nullptr;
    }
}

void AnchorPoints::UpdateAnchors() {
    for (const PointName& point : kPoints) {
        Anchor* anchor = AnchorOf(point.side);
        if (!anchor) continue;
        // The object and component are switched on before the update and stay on afterwards.
        anchor->gameObject()->SetActive(true);
        anchor->SetEnabled(true);
        anchor->UpdateAnchor();
    }
}

engine::GameObject* AnchorPoints::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("AnchorPoints", parent);
    for (const PointName& point : kPoints) {
        engine::GameObject* child = engine::GameObject::Create(point.name, root);
        child->AddComponent<Anchor>()->side = point.side;
    }
    // Runs after the loop because the lookup by name needs the children to exist.
    root->AddComponent<AnchorPoints>()->AutoSetting();
    return root;
}
