// A stage node of the wheel on its own: the download-all-stages button on the gate node, the
// press animation, and the looks of the head stage and of a locked node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "content/BtnAssetBundleStage.h"
#include "content/PatchSystemManager.h"
#include "engine/anim/Animator.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectControl.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "worldmap/WorldMapUtil.h"

using worldmap_test::WheelTest;

namespace {

class StageNodeTest : public WheelTest {
protected:
    static constexpr int kGate = 209;  // the stage sequence that carries the download button

    void SetUp() override {
        WheelTest::SetUp();
        engine::io::PreferenceStore::DeleteKey("AllStageDownload");
        chapter = engine::GameObject::Create("chapter");
        node = Stage::BuildTemplate(chapter)->GetComponent<Stage>();
        chapter->SetLocalPosition({300.0f, 40.0f, 0.0f});
        node->gameObject()->SetLocalPosition({-120.0f, 64.0f, 0.0f});
        world.RunFrames(1);
    }
    void TearDown() override {
        PopupManager::restartHooks() = {};
        engine::io::PreferenceStore::DeleteKey("AllStageDownload");
        WheelTest::TearDown();
    }
    // The download buttons under the node's parent.
    std::vector<engine::GameObject*> Buttons() const {
        std::vector<engine::GameObject*> out;
        for (const auto& child : chapter->children())
            if (child->GetComponent<BtnAssetBundleStage>() && !child->isDestroying())
                out.push_back(child.get());
        return out;
    }

    engine::GameObject* chapter = nullptr;
    Stage* node = nullptr;
};

// The gate node (stage sequence 209, here past the stage list as on the sample content) carries
// one button beside it, under its parent at its position and scale 1, while not every stage is
// downloaded (and the head stage is at most 1502, which a head stage of this data always is); a
// node bound anew to another stage drops it.
TEST_F(StageNodeTest, TheGateNodeCarriesOneDownloadButtonWhileStagesAreLeftToDownload) {
    struct Case {
        const char* name;
        int index;
        int headStage;
        bool allDownloaded;
        bool button;
    };
    const Case cases[] = {
        {"the gate", kGate, 105, false, true},
        {"the gate, head stage 1215 (the data's last)", kGate, 1215, false, true},
        {"the gate, every stage downloaded", kGate, 105, true, false},
        {"another node", kGate - 1, 105, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::io::PreferenceStore::DeleteKey("AllStageDownload");
        if (engine::GameObject* patches = PatchSystemManager::GetInstance()->gameObject())
            engine::DestroyImmediate(patches);  // read the flag afresh
        if (c.allDownloaded) PatchSystemManager::GetInstance()->SaveAllStageDownload();
        LocalData::playerData->headStage(c.headStage);
        node->SetData(c.index, false, false);
        node->SetData(c.index, false, false);  // bound twice: still one button
        world.RunFrames(1);
        const std::vector<engine::GameObject*> buttons = Buttons();
        ASSERT_EQ(buttons.size(), c.button ? 1u : 0u);
        if (!c.button) continue;
        const engine::Vector3 at = buttons[0]->position();
        const engine::Vector3 want = node->gameObject()->position();
        EXPECT_NEAR(at.x, want.x, 1e-3f);
        EXPECT_NEAR(at.y, want.y, 1e-3f);
        EXPECT_EQ(buttons[0]->localScale().x, 1.0f);
        // Taken back for another stage, the node leaves no button behind.
        node->SetData(kGate - 1, false, false);
        node->gameObject()->SetActive(false);
        node->gameObject()->SetActive(true);
        world.RunFrames(1);
        EXPECT_TRUE(Buttons().empty());
    }
}

// A tap on the button asks "1021": no keeps the flag unset and the button, and asks again at the
// next tap; yes sets "AllStageDownload" and restarts, after which the gate gets no button.
TEST_F(StageNodeTest, TheDownloadQuestionKeepsTheButtonOnNoAndRestartsForTheDownloadOnYes) {
    int restarts = 0;
    PopupManager::restartHooks().restartConnectInPlace = [&] { ++restarts; };
    PopupManager::restartHooks().loadConnectScene = [&] { ++restarts; };
    node->SetData(kGate, false, false);
    world.RunFrames(1);
    ASSERT_EQ(Buttons().size(), 1u);
    const auto tapAndAnswer = [&](const std::string& answer) {
        engine::GameObject* target = Buttons()[0]->Find("Stage");
        ASSERT_NE(target, nullptr);
        target->GetComponent<BtnAssetBundleStageTarget>()->OnClick();
        const std::vector<PopupData> queue = PopupManager::GetInstance()->GetQueue();
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue[0].message, LocalizedString::GetString("1021"));
        EXPECT_EQ(queue[0].buttonType, "YESNO");
        PopupManager::GetInstance()->ClearQueue();
        ASSERT_TRUE(static_cast<bool>(queue[0].onActionEvent));
        queue[0].onActionEvent(answer);
    };
    tapAndAnswer("CANCEL");
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(PatchSystemManager::GetInstance()->IsAllStageDownload());
    EXPECT_NE(engine::io::PreferenceStore::GetInt("AllStageDownload"), 1);
    ASSERT_EQ(Buttons().size(), 1u) << "the button stays for another try";
    tapAndAnswer("OK");
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("AllStageDownload"), 1);
    // After the restart the gate is bound again: no button.
    for (engine::GameObject* button : Buttons())
        engine::DestroyImmediate(button);
    LocalData::Init();
    ASSERT_TRUE(StageDataManager::GetInstance()->GetStageCount() > 0);
    node->SetData(kGate, false, false);
    world.RunFrames(1);
    EXPECT_TRUE(Buttons().empty());
}

// A press on an open node fires its look's "select" animation, which the node keeps disabled
// until then.
TEST_F(StageNodeTest, APressPlaysTheLooksSelectAnimation) {
    node->SetData(3, false, false);
    world.RunFrames(1);
    auto* animator = node->gameObject()->Find("body")->GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled());
    node->OnClickStageAnimation();
    EXPECT_TRUE(animator->enabled());
    world.RunFrames(2);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, Stage::kSelectTrigger);
    world.RunFrames(30);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "idle") << "back to rest";
}

// The looks of a node: the head stage (not in the league) wears the head-stage sprites and both
// open effects on the first binding after a clear (ALL), then only the second, kept, on later
// bindings (ONE); a stage past the head stage is locked, with "stage00_mode" + game mode + 1 at
// the locked place and the normal scale.
TEST_F(StageNodeTest, TheHeadStageOpensWithBothEffectsThenOneAndAStageAheadIsLocked) {
    LocalData::playerData->headStage(105);
    LocalData::_stage_effect = StageEffectType::ALL_EFFECT;
    node->SetData(4, false, false);  // stage 105
    ASSERT_EQ(node->stageNum(), 105);
    EXPECT_TRUE(node->hasOpenEffectOne());
    EXPECT_TRUE(node->hasOpenEffectTwo());
    EXPECT_EQ(LocalData::_stage_effect, StageEffectType::ONE_EFFECT);
    auto* body = node->gameObject()->GetComponent<engine::ui::Sprite>();
    // (No wheel holds this node: its chapter's icon id reads 0.)
    EXPECT_EQ(body->spriteName, WorldMapUtil::GetStageIconBodySpriteName(0, true));
    EXPECT_TRUE(node->gameObject()->Find("stageModeMe")->activeSelf());
    EXPECT_FALSE(node->gameObject()->Find("stageMode")->activeSelf());
    engine::GameObject* second = node->openEffectTwo();
    node->SetData(4, false, false);
    EXPECT_FALSE(node->hasOpenEffectOne()) << "a later binding: the first effect goes";
    EXPECT_EQ(node->openEffectTwo(), second) << "the second stays";

    node->SetData(7, false, false);  // stage 108, ahead of the head stage
    EXPECT_EQ(body->spriteName, WorldMapSetting::stage_disableSprietName);
    auto* mode = node->gameObject()->Find("stageMode")->GetComponent<engine::ui::Sprite>();
    EXPECT_TRUE(mode->gameObject()->activeSelf());
    EXPECT_EQ(mode->spriteName,
              "stage00_mode" + std::to_string(static_cast<int>(node->stageData->eGameMode) + 1));
    EXPECT_EQ(mode->gameObject()->localPosition().y, node->disableModePos.y);
    EXPECT_FALSE(node->gameObject()->Find("stageModeMe")->activeSelf());
    EXPECT_EQ(node->gameObject()->localScale().x, node->normalScale.x);
}

}  // namespace
