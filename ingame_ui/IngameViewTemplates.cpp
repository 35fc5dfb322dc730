/*
 * Registers a builder under a name for each in-game view, then builds one hidden instance of each
 * under the UI camera and gives it its view id. PlaceIngameViews registers first, so the builders
 * are there when its loop asks for them by name. The name is the only link between the two
 * functions, so a new view needs the same string in both. Names already present are skipped in
 * both steps, which lets either function run again without making duplicates.
 */
#include "ingame_ui/IngameViewTemplates.h"

#include <string>
#include <utility>

#include "engine/ui/Panel.h"
#include "ingame_ui/DirectingGetOrange.h"
#include "ingame_ui/IngameExitPopup.h"
#include "ingame_ui/IngameFinishFailedPopup.h"
#include "ingame_ui/IngameFinishSuccessPopup.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "ingame_ui/IngameNotSlidTouchPopup.h"
#include "ingame_ui/IngameOptionPopup.h"
#include "ingame_ui/IngamePiggyPopup.h"
#include "ingame_ui/IngameScoringPopup.h"
#include "ingame_ui/IngameSkipNode.h"
#include "ingame_ui/IngameTextPopup.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/IngamePaintPopup.h"
#include "missions/UseStageItem.h"
#include "ui/UI_VIEW.h"
#include "ui/ViewTemplates.h"

namespace {

template <class View>
void RegisterView(const char* name) {
    // The first registration of a name wins, so a builder put in earlier by other code is kept.
    if (ViewTemplates::Has(name)) return;
    // The lambda holds its own copy of the name, since it runs later and must not depend on the
    // caller's pointer.
    ViewTemplates::Register(name, [name = std::string(name)](engine::GameObject* parent) {
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        // The panel goes on before the view, so it is already on the root when the view component
        // is added.
        root->AddComponent<engine::ui::Panel>();
        root->AddComponent<View>();
        return root;
    });
}

}  // namespace

void RegisterIngameViewTemplates() {
    RegisterView<IngameScoringPopup>("IngameScoringPopup");
    RegisterView<IngameMissionItemPopup>("PopupIngameMissionItem");
    RegisterView<IngameExitPopup>("IngameExitPopup");
    RegisterView<IngameLadybugExitPopup>("IngameLadybugExitPopup");
    RegisterView<IngameFinishSuccessPopup>("IngameFinishSuccessPopup");
    RegisterView<IngameFinishFailedPopup>("IngameFinishFailedPopup");
    RegisterView<IngameOptionPopup>("IngameOptionPopup");
    RegisterView<DirectingGetOrange>("DirectingGetOrange");
    RegisterView<IngamePiggyPopup>("IngamePiggyPopup");
    RegisterView<UseStageItem>("PopupUseStageItem");
    RegisterView<IngameTutorialPopup>("PopupIngameTutorial");
    RegisterView<IngamePaintPopup>("IngamePaintPopup");
    // These three views supply their own Build functions in place of the plain root made by
    // RegisterView. The list needs one pair type, so their Build functions must share one
    // signature.
    for (const auto& [name, build] :
         {std::pair{IngameSkipNode::kTemplateName, &IngameSkipNode::Build},
          std::pair{IngameTextPopup::kTemplateName, &IngameTextPopup::Build},
          std::pair{IngameNotSlidTouchPopup::kTemplateName, &IngameNotSlidTouchPopup::Build}})
        if (!ViewTemplates::Has(name)) ViewTemplates::Register(name, build);
}

void PlaceIngameViews(engine::GameObject* camera) {
    // Without a camera nothing is registered either.
    if (!camera) return;
    RegisterIngameViewTemplates();
    const struct {
        const char* name;
        UI_VIEW view;
    } views[] = {{"IngameScoringPopup", UI_VIEW::IngameScoringPopup},
                 {"PopupIngameMissionItem", UI_VIEW::PopupIngameMissionItem},
                 {"IngameExitPopup", UI_VIEW::IngameExitPopup},
                 {"IngameLadybugExitPopup", UI_VIEW::IngameLadybugExitPopup},
                 {"IngameFinishSuccessPopup", UI_VIEW::IngameFinishSuccessPopup},
                 {"IngameFinishFailedPopup", UI_VIEW::IngameFinishFailedPopup},
                 {"IngameOptionPopup", UI_VIEW::IngameOptionPopup},
                 {"DirectingGetOrange", UI_VIEW::DirectingGetOrange},
                 {"IngamePiggyPopup", UI_VIEW::IngamePiggyPopup},
                 {"PopupUseStageItem", UI_VIEW::PopupUseStageItem},
                 {"PopupIngameTutorial", UI_VIEW::PopupIngameTutorial},
                 {"IngamePaintPopup", UI_VIEW::IngamePaintPopup},
                 {IngameSkipNode::kTemplateName, UI_VIEW::IngameSkipNode},
                 {IngameTextPopup::kTemplateName, UI_VIEW::IngameTextPopup},
                 {IngameNotSlidTouchPopup::kTemplateName, UI_VIEW::IngameNotSlidTouchPopup}};
    for (const auto& entry : views) {
        // An object already under the camera with this name is left as it is, including its view
        // id and active state.
        if (camera->Find(entry.name)) continue;
        engine::GameObject* object = ViewTemplates::Build(entry.name, camera);
        if (!object) continue;
        // The id is set while the object is still active, before it is hidden to wait for the view
        // manager.
        if (auto* view = object->GetComponent<UIPnlView>()) view->viewType = entry.view;
        object->SetActive(false);
    }
}
