// The wheel's screen layout, placed once on its first frame.
#include "engine/ui/Sprite.h"
#include "ui/UIManager.h"
#include "worldmap/StageBus.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

// On a screen wider than the design, the bottom group comes down by this much per unit of width
// factor above 1 (the front half that up).
constexpr float kWideBottomDrop = 193.0f;

}  // namespace

void WorldMapScroll::UpdateAnchors() {
    _initedAnchor = true;
    UIManager* views = UIManager::GetInstance();
    GameObject* root = gameObject();
    if (GameObject* sky = root->Find("skyBg"))
        if (auto* sprite = sky->GetComponent<eui::Sprite>())
            sprite->SetDimensions(views->GetFullWidth(), views->GetFullHeight());
    GameObject* bottom = transBottom.get();
    if (!bottom) return;
    bottom->SetLocalPosition(views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, bottom->localPosition()));
    const float k = views->GetScaleWidth();
    if (k <= 1.0f) return;
    bottom->SetLocalScale(bottom->localScale() * k);
    if (StageBus* bus = stageBus.get()) bus->gameObject()->SetLocalScale(bus->gameObject()->localScale() / k);
    const float drop = (k - 1.0f) * kWideBottomDrop;
    bottom->SetLocalPosition(bottom->localPosition() - engine::Vector3{0.0f, drop, 0.0f});
    if (GameObject* front = bottom->Find("front"))
        front->SetLocalPosition(front->localPosition() + engine::Vector3{0.0f, drop * 0.5f, 0.0f});
}
