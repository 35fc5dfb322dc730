/*
 * Builds the goal panel's object tree, maps each goal kind to the child that displays it and keeps
 * one of those nodes current. Build makes the children and calls AutoSetting, which caches them in
 * an array indexed by kind. InitMissionList later reads the stage's finish type, picks the current
 * node from that array and passes the kind to the notice. The forwarding methods act through the
 * current node and do nothing while there is none.
 */
#include "missions/MissionPanelNode.h"

#include "board/StageManager.h"
#include "engine/scene/World.h"
#include "missions/BossMissionNode.h"
#include "missions/GoalValueMissionNode.h"
#include "missions/MissionNode.h"
#include "missions/MissionNoticePopup.h"
#include "missions/RemoveMissionNode.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace {

// Written by GetInstance and InitMissionList, emptied by OnDestroy. It is a Ref, so readers go
// through get() and test for null.
engine::Ref<MissionPanelNode> instance;

constexpr float kDimAlpha = 0.2f;
constexpr float kDimTime = 0.3f;

}  // namespace

// Build and AutoSetting both go through this mapping, so a renamed child has to be changed here
// and in Build together. A kind without a node gives an empty string, which callers test before
// they search.
const char* MissionPanelNode::NodePath(Clear1Tag kind) {
    switch (kind) {
        case Clear1Tag::COMPLETE1_BLOCKCOUNT:
            return "Pos/RemoveMissionNode";
        case Clear1Tag::COMPLETE1_KILLGUARDIAN:
            return "Pos/BossMissionNode";
        case Clear1Tag::COMPLETE1_BLOCKPERCENT:
            return "Pos/MissionNode0";
        case Clear1Tag::COMPLETE1_SAMENUMBER:
            return "Pos/MissionNode2";
        case Clear1Tag::COMPLETE1_SCORE:
            return "Pos/MissionNode4";
        default:
            break;
    }
    const int value = static_cast<int>(kind);
    // Kinds 6 and 7 are never made by the stage record; they still get a plain node.
    if (value == 6) return "Pos/MissionNode6";
    if (value == 7) return "Pos/MissionNode7";
    return "";
}

MissionPanelNode* MissionPanelNode::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName, parent);
    engine::GameObject* pos = engine::GameObject::Create("Pos", root);
    RemoveMissionNode::Build(engine::GameObject::Create("RemoveMissionNode", pos));
    BossMissionNode::Build(engine::GameObject::Create("BossMissionNode", pos));
    for (int kind : {0, 2, 4})
        GoalValueMissionNode::Build(engine::GameObject::Create("MissionNode" + std::to_string(kind), pos),
                                    static_cast<Clear1Tag>(kind));
    for (int kind : {6, 7})
        engine::GameObject::Create("MissionNode" + std::to_string(kind), pos)->AddComponent<MissionNode>();
    MissionNoticePopup::Build(engine::GameObject::Create("MissionNoticePopup", pos));
    // Leaves the goal nodes inactive until InitMissionList turns one on. The notice has no entry
    // in NodePath, so this loop does not touch it.
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string path = NodePath(static_cast<Clear1Tag>(kind));
        if (engine::GameObject* node = path.empty() ? nullptr : root->Find(path)) node->SetActive(false);
    }
    auto* panel = root->AddComponent<MissionPanelNode>();
    // Has to follow the creation of the children, because it finds them by path under the root.
    panel->AutoSetting();
    return panel;
}

MissionPanelNode* MissionPanelNode::GetInstance() {
    if (MissionPanelNode* panel = instance.get()) return panel;
    // The scene search runs only while the cached reference is empty. A search that finds nothing
    // stores null, so the next call searches again.
    MissionPanelNode* found = engine::World::Current().FindObjectOfType<MissionPanelNode>();
    instance = found;
    return found;
}

void MissionPanelNode::OnDestroy() {
    // A panel that is no longer the registered one must not clear the reference: a newer panel may
    // have taken it over in InitMissionList.
    if (instance.get() == this) instance = {};
}

void MissionPanelNode::AutoSetting() {
    engine::GameObject* root = gameObject();
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string path = NodePath(static_cast<Clear1Tag>(kind));
        engine::GameObject* node = path.empty() ? nullptr : root->Find(path);
        // The array index is the kind's integer value, which InitMissionList uses for its lookup.
        // Kinds without a path or node hold null.
        _arrMissionNode[static_cast<size_t>(kind)] = node ? node->GetComponent<MissionNode>() : nullptr;
    }
    if (engine::GameObject* notice = root->Find("Pos/MissionNoticePopup"))
        _missionNoticePopup = notice->GetComponent<MissionNoticePopup>();
}

void MissionPanelNode::InitMissionList() {
    instance = this;
    StageManager* manager = StageManager::PeekInstance();
    const Clear1Tag kind = manager ? manager->GetStageInfo().GetFinishType() : Clear1Tag::COMPLETE1_NONE;
    // The old state is cleared before the early return below, so a stage without a goal does not
    // keep showing the previous stage's node.
    for (const auto& node : _arrMissionNode)
        if (MissionNode* n = node.get()) n->gameObject()->SetActive(false);
    _currMissionNode = {};
    _bossNode = {};
    const int index = static_cast<int>(kind);
    // Also the bounds check for the array access further down. Without a goal the backdrop and the
    // notice are left alone too.
    if (kind == Clear1Tag::COMPLETE1_NONE || index < 0 || index >= kKindCount) return;
    if (UIManager* views = UIManager::PeekInstance()) {
        views->SetDimmedAreaActive(true);
        if (UIDimmedArea* dim = views->GetDimmedArea()) dim->OnFade(0.0f, kDimAlpha, kDimTime);
    }
    if (MissionNoticePopup* notice = _missionNoticePopup.get()) notice->SetData(kind);
    MissionNode* node = _arrMissionNode[static_cast<size_t>(index)].get();
    if (node) {
        _currMissionNode = node;
        node->gameObject()->SetActive(true);
        node->Init();
        // HideUI comes last, so the node starts active but with its display hidden.
        // ShowMissionIcon brings the display back.
        node->HideUI();
    }
    // The cast of a null node gives null, and for other goal kinds the reference stays empty,
    // which makes SetBossInfo do nothing.
    if (kind == Clear1Tag::COMPLETE1_KILLGUARDIAN) _bossNode = dynamic_cast<BossMissionNode*>(node);
}

void MissionPanelNode::OpenStartMissionPopup() {
    if (MissionNoticePopup* notice = _missionNoticePopup.get()) {
        notice->Open();
        return;
    }
    // With a notice the game starts when its presentation ends. Without one nothing else here
    // would start it, so it is started directly.
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartGame();
}

void MissionPanelNode::SetBossInfo(int num) {
    if (BossMissionNode* boss = _bossNode.get()) boss->SetBossInfo(num);
}

void MissionPanelNode::ShowMissionIcon() {
    if (MissionNode* node = _currMissionNode.get()) node->ShowUI();
}

void MissionPanelNode::StartEnterAnimation() {
    if (MissionNode* node = _currMissionNode.get()) node->StartEnterAnimation();
}

void MissionPanelNode::AutoRotation() {
    if (MissionNode* node = _currMissionNode.get()) node->AutoRotation();
}
