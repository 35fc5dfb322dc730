#include "ingame_ui/IngameTutorialPopup.h"

#include "engine/scene/Trace.h"
#include "ui/UIManager.h"

IngameTutorialPopup* IngameTutorialPopup::GetShowing() {
    UIManager* views = UIManager::PeekInstance();
    if (!views || !views->IsContaineViewStack(UI_VIEW::PopupIngameTutorial)) return nullptr;
    auto* popup = views->GetpnlView<IngameTutorialPopup>(UI_VIEW::PopupIngameTutorial);
    return popup && popup->gameObject()->activeInHierarchy() ? popup : nullptr;
}

void IngameTutorialPopup::StartDisplay(bool bNextIndex) {
    if (bNextIndex) ++_tutorialIndex;
    engine::Trace::Event("tutorial.step", {{"index", _tutorialIndex}});
}

void IngameTutorialPopup::EmphasisUseItem(engine::Vector3 worldPos) {
    engine::Trace::Event("tutorial.hand", {{"x", worldPos.x}, {"y", worldPos.y}});
}
