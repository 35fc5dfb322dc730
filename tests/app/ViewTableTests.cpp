// The views the game opens outside the scene that sets them up: each has a row in the view table
// and a template the whole process knows, so that no scene opens it as an unmatched popup.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/SceneManager.h"
#include "content/ResourceLoaderManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"
#include "ui/UISetting.h"
#include "ui/UI_VIEW.h"

namespace {

using SceneName = SceneManager::SceneName;

// The ids that only one scene opens (it registers their templates itself), and those with no
// view in this build.
const std::map<UI_VIEW, const char*>& OwnSceneViews() {
    static const std::map<UI_VIEW, const char*> views = {
        {UI_VIEW::None, "no view"},
        {UI_VIEW::ForceUpdatePopup, "the start-up's"},
        {UI_VIEW::IngameScene, "the in-game scene's"},
        {UI_VIEW::PopupUseStageItem, "the in-game scene's"},
        {UI_VIEW::PopupIngameMissionItem, "the in-game scene's"},
        {UI_VIEW::IngameScoringPopup, "the in-game scene's"},
        {UI_VIEW::IngameFinishSuccessPopup, "the in-game scene's"},
        {UI_VIEW::IngameFinishFailedPopup, "the in-game scene's"},
        {UI_VIEW::IngameOptionPopup, "the in-game scene's"},
        {UI_VIEW::deletePopupIngameBuyItem, "no view"},
        {UI_VIEW::PopupIngameTutorial, "the in-game scene's"},
        {UI_VIEW::MissionPanelNode, "no view"},
        {UI_VIEW::IngameExitPopup, "the in-game scene's"},
        {UI_VIEW::IngamePaintPopup, "the in-game scene's"},
        {UI_VIEW::IngameTextPopup, "the in-game scene's"},
        {UI_VIEW::IngameLadybugExitPopup, "the in-game scene's"},
        {UI_VIEW::IngameNotSlidTouchPopup, "the in-game scene's"},
        {UI_VIEW::IngameSkipNode, "the in-game scene's"},
        {UI_VIEW::IngamePiggyPopup, "the in-game scene's"},
        {UI_VIEW::DirectingGetOrange, "the in-game scene's"},
    };
    return views;
}

// A world with the view manager in a scene, the build's packaged setting data read (as the
// start-up's setting step and every developer switch read it), and nothing a scene registers.
class ViewTableTest : public ::testing::Test {
protected:
    void Enter(SceneName scene) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        engine::GameObject::Create("Camera", root);
        SceneManager::GetInstance()->SetCurrentScene(scene);
        UIManager::GetInstance();
    }
    void TearDown() override {
        world.reset();
        UISetting::Clear();
    }

    std::unique_ptr<engine::World> world;
};

// Every other view is made in the lobby and in a stage, where the request layer, the popup queue
// and the shops open them.
TEST_F(ViewTableTest, EveryViewOpenedOutsideItsOwnSceneIsMadeInTheLobbyAndInAStage) {
    for (const SceneName scene : {SceneName::Lobby, SceneName::InGame}) {
        SCOPED_TRACE(scene == SceneName::Lobby ? "in the lobby" : "in a stage");
        Enter(scene);
        ASSERT_TRUE(ResourceLoaderManager::LoadPackagedSetting());
        for (int id = 0; id < kUiViewCount; ++id) {
            const auto view = static_cast<UI_VIEW>(id);
            if (OwnSceneViews().count(view)) continue;
            SCOPED_TRACE(std::string(UiViewName(view)));
            const UIPnlView* made = UIManager::GetInstance()->GetpnlView(view);
            if (!made) {
                ADD_FAILURE() << "no row or no template outside its scene";
                continue;
            }
            EXPECT_EQ(made->viewType, view);
        }
    }
}

}  // namespace
