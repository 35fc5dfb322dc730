/*
 * Shows a stage goal as two labels, a fixed goal text and a value that follows the live counters.
 * Build creates the tree and binds it, Init writes both texts, and Update then compares the value
 * once per frame while the display is visible. The goal's target comes from the stage info, the
 * progress from the stage manager's state. Labels, goal and manager may each be absent, in which
 * case the text is skipped or left empty.
 */
#include "missions/GoalValueMissionNode.h"

#include "board/StageManager.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "missions/DiceFinishInfo.h"
#include "missions/RemovePercentFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "ui/LocalizedString.h"

namespace {

// The labels sit one above the other in the panel's slot.
constexpr float kValueOffsetY = -36.0f;

// Peeks at the manager, so the result is null when there is none. The goal still belongs to the
// stage info and must not be deleted here.
FinishInfo* StageGoal() {
    const StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetStageInfo().GetFinishInfo() : nullptr;
}

}  // namespace

GoalValueMissionNode* GoalValueMissionNode::Build(engine::GameObject* object, Clear1Tag kind) {
    engine::GameObject* goal = engine::GameObject::Create("Goal", object);
    engine::GameObject::Create("lblGoal", goal)->AddComponent<engine::ui::Label>();
    engine::GameObject* value = engine::GameObject::Create("lblValue", goal);
    value->SetLocalPosition({0.0f, kValueOffsetY, 0.0f});
    value->AddComponent<engine::ui::Label>();
    auto* node = object->AddComponent<GoalValueMissionNode>();
    // The kind picks both texts, so it has to be set before Init; with the default kind the value
    // text stays empty.
    node->_kind = kind;
    node->AutoSetting();
    return node;
}

// Binds by path, so these names must match the ones Build gives its objects. A child that is not
// found leaves its reference as it was.
void GoalValueMissionNode::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root) return;
    _goal = root->Find("Goal");
    if (engine::GameObject* label = root->Find("Goal/lblGoal"))
        _lblGoal = label->GetComponent<engine::ui::Label>();
    if (engine::GameObject* label = root->Find("Goal/lblValue"))
        _lblValue = label->GetComponent<engine::ui::Label>();
}

void GoalValueMissionNode::Init() {
    MissionNode::Init();
    SetMissionPopup();
}

// The node's kind picks the sentence, but the class of the stage goal picks the number put into
// it. The node therefore has to be built with the stage goal's own kind, and any other goal class
// leaves the argument empty.
void GoalValueMissionNode::SetMissionPopup() {
    const FinishInfo* goal = StageGoal();
    std::string argument;
    if (const auto* percent = dynamic_cast<const RemovePercentFinishInfo*>(goal))
        argument = std::to_string(percent->GetGoalPercent());
    else if (const auto* score = dynamic_cast<const ScoreFinishInfo*>(goal))
        argument = Util::GetCommaNumber(score->GetGoalScoret());
    else if (const auto* dice = dynamic_cast<const DiceFinishInfo*>(goal))
        argument = std::to_string(dice->_diceNum);
    if (engine::ui::Label* label = _lblGoal.get())
        label->SetText(
            LocalizedString::GetIngameMissionString(std::to_string(static_cast<int>(_kind)), {argument}));
    RefreshMission();
}

void GoalValueMissionNode::RefreshMission() {
    engine::ui::Label* label = _lblValue.get();
    if (!label) return;
    std::string text = CurrentValueText();
    if (label->text() != text) label->SetText(std::move(text));
}

std::string GoalValueMissionNode::CurrentValueText() const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return "";
    FinishInfo* goal = StageGoal();
    switch (_kind) {
        // Percent and score are read from the state of the whole stage, not from the current
        // phase. A score node without a score goal shows 0 as its target.
        case Clear1Tag::COMPLETE1_BLOCKPERCENT:
            return std::to_string(manager->GetStageState().GetRemovedPercent()) + "%";
        case Clear1Tag::COMPLETE1_SCORE: {
            const auto* score = dynamic_cast<const ScoreFinishInfo*>(goal);
            return Util::GetCommaNumber(manager->GetStageState().GetScore()) + " / " +
                   Util::GetCommaNumber(score ? score->GetGoalScoret() : 0);
        }
        case Clear1Tag::COMPLETE1_SAMENUMBER:
            // The dice still to turn.
            return goal ? goal->GetRemainMissionLog(manager) : "";
        default:
            return "";
    }
}

void GoalValueMissionNode::HideUI() {
    // Switches off the Goal child and not the node's own object; Update tests that same child to
    // decide whether to refresh.
    if (engine::GameObject* goal = _goal.get()) goal->SetActive(false);
}

void GoalValueMissionNode::ShowUI() {
    if (engine::GameObject* goal = _goal.get()) goal->SetActive(true);
    // Update skips a hidden display, so the value may be out of date by the time it is shown
    // again.
    RefreshMission();
}

void GoalValueMissionNode::Update() {
    // The score and the dice change without a removal record: the value is read each frame and
    // redrawn only when its text changes.
    if (const engine::GameObject* goal = _goal.get(); goal && goal->activeSelf()) RefreshMission();
}

std::string GoalValueMissionNode::goalText() const {
    const engine::ui::Label* label = _lblGoal.get();
    return label ? label->text() : "";
}

std::string GoalValueMissionNode::valueText() const {
    const engine::ui::Label* label = _lblValue.get();
    return label ? label->text() : "";
}
