/*
 * Shows how far the player got towards the goal of a stage that was not cleared. AutoSetting
 * builds the tree if needed and collects one group of widgets per goal kind. OpenFinishFailedPopup
 * hides the groups, fills the labels of the wanted kind from the stage's mission text and the live
 * stage state, and then shows that one group. The goal kind's number is also the index of its
 * group, so the group array and the enum have to keep the same order. Retry leads on to the start
 * popup, while Exit just closes.
 */
#include "ingame_ui/IngameFinishFailedPopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/StageHud.h"
#include "board/StageManager.h"
#include "core/TableText.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "pieces/Candy.h"
#include "ui/ButtonBinding.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;

eui::Label* AddLabel(engine::GameObject* parent, const std::string& name, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLocalPosition(at);
    auto* label = object->AddComponent<eui::Label>();
    label->SetDimensions(160, 44);
    label->SetFontSize(30);
    return label;
}

// Made without a picture; the goal and dice icons get theirs when the popup opens.
eui::Sprite* AddSprite(engine::GameObject* parent, const char* name, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLocalPosition(at);
    auto* sprite = object->AddComponent<eui::Sprite>();
    sprite->SetDimensions(80, 80);
    return sprite;
}

void AddButton(engine::GameObject* root, const char* name, const char* text, float x) {
    engine::GameObject* object = engine::GameObject::Create(name, root);
    object->SetLocalPosition({x, -200.0f, 0.0f});
    auto* face = object->AddComponent<eui::Sprite>();
    face->SetSpriteName("btn_blue");
    face->SetDimensions(180, 80);
    object->AddComponent<eui::BoxCollider>();
    object->AddComponent<eui::Button>();
    AddLabel(object, "lbl", {})->SetText(text);
}

// The popup's tree: the frame, one group per goal kind (all at the middle, one shown at a
// time) and the two buttons.
void BuildTree(engine::GameObject* root) {
    auto* frame = engine::GameObject::Create("imgFrame", root)->AddComponent<eui::Sprite>();
    frame->SetSpriteName("popup_bg");
    frame->SetDimensions(560, 560);
    engine::GameObject* percent = engine::GameObject::Create("objBlockPercent", root);
    AddLabel(percent, "lblLeft", {-100.0f, 40.0f, 0.0f});
    AddLabel(percent, "lblRight", {100.0f, 40.0f, 0.0f});
    engine::GameObject* grid =
        engine::GameObject::Create("Grid", engine::GameObject::Create("objBlockCount", root));
    for (int n = 1; n <= IngameFinishFailedPopup::kGoalSlots; ++n) {
        const std::string slot = "Sprite" + std::to_string(n);
        // Three columns 120 apart, the first three slots in the upper row and later ones in the
        // lower: slot 1 is at (-120, 110), slot 3 at (120, 110) and slot 5 at (0, -10).
        const engine::Vector3 at{static_cast<float>((n - 1) % 3 - 1) * 120.0f, n <= 3 ? 110.0f : -10.0f,
                                 0.0f};
        eui::Sprite* icon = AddSprite(grid, slot.c_str(), at);
        // The count label is a child of its icon, so hiding the icon hides the count with it.
        AddLabel(icon->gameObject(), "lblMissionCount" + std::to_string(n), {0.0f, -50.0f, 0.0f});
    }
    eui::Sprite* dice =
        AddSprite(engine::GameObject::Create("objDice", root), "DiceSprite", {0.0f, 60.0f, 0.0f});
    AddLabel(dice->gameObject(), "lblMissionCount", {0.0f, -60.0f, 0.0f});
    eui::Sprite* boss =
        AddSprite(engine::GameObject::Create("objKillGuardian", root), "spBoss", {0.0f, 60.0f, 0.0f});
    AddLabel(boss->gameObject(), "lblHP", {0.0f, -60.0f, 0.0f});
    engine::GameObject* score = engine::GameObject::Create("objScore", root);
    AddLabel(score, "lblLeft", {-100.0f, 40.0f, 0.0f});
    AddLabel(score, "lblRight", {100.0f, 40.0f, 0.0f});
    eui::Sprite* monster =
        AddSprite(engine::GameObject::Create("objMonster", root), "spMonster", {0.0f, 60.0f, 0.0f});
    AddLabel(monster->gameObject(), "lblMissionCount", {0.0f, -60.0f, 0.0f});
    AddButton(root, "btnRetry", "Retry", -120.0f);
    AddButton(root, "btnExit", "Exit", 120.0f);
}

// Gives an empty reference when the path or the component is missing. SetText and SetShown accept
// that, so a tree that lacks a part still opens.
template <class T>
engine::Ref<T> Part(engine::GameObject* root, const std::string& path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetText(const engine::Ref<eui::Label>& label, const std::string& text) {
    if (eui::Label* target = label.get()) target->SetText(text);
}

// Switches the whole object, children included, and not just the widget's drawing.
template <class W>
void SetShown(const engine::Ref<W>& widget, bool shown) {
    if (W* target = widget.get()) target->gameObject()->SetActive(shown);
}

}  // namespace

void IngameFinishFailedPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // "objScore" stands for the whole tree: when it is there, the existing tree is used as it is.
    if (!root->Find("objScore")) BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameFinishFailedPopup;
    for (size_t kind = 0; kind < _arrFinishObjName.size(); ++kind)
        if (*_arrFinishObjName[kind]) _arrFinishObj[kind] = root->Find(_arrFinishObjName[kind]);
    HideGroups();
    // The percent and score groups use the same child names, so the lookups go through the group's
    // path.
    _arrLblPercent = {Part<eui::Label>(root, "objBlockPercent/lblLeft"),
                      Part<eui::Label>(root, "objBlockPercent/lblRight")};
    _tabBlock = root->Find("objBlockCount/Grid");
    for (int n = 1; n <= kGoalSlots; ++n) {
        const std::string slot = "objBlockCount/Grid/Sprite" + std::to_string(n);
        _arrSpBlock[static_cast<size_t>(n - 1)] = Part<eui::Sprite>(root, slot);
        _arrLblBlockCount[static_cast<size_t>(n - 1)] =
            Part<eui::Label>(root, slot + "/lblMissionCount" + std::to_string(n));
    }
    _spDice = Part<eui::Sprite>(root, "objDice/DiceSprite");
    _lblDiceCount = Part<eui::Label>(root, "objDice/DiceSprite/lblMissionCount");
    _lblBossHP = Part<eui::Label>(root, "objKillGuardian/spBoss/lblHP");
    _lblScore = {Part<eui::Label>(root, "objScore/lblLeft"), Part<eui::Label>(root, "objScore/lblRight")};
    _lblMonsterCount = Part<eui::Label>(root, "objMonster/spMonster/lblMissionCount");
    BindButton(this, "btnRetry", &IngameFinishFailedPopup::OnClickRetry);
    BindButton(this, "btnExit", &IngameFinishFailedPopup::OnClickExit);
}

void IngameFinishFailedPopup::HideGroups() {
    for (const auto& group : _arrFinishObj)
        if (engine::GameObject* object = group.get()) object->SetActive(false);
}

// Drops the fraction, except that a share above zero but under one percent reads 1%, so a boss
// with health left is not shown at 0%. For example 0.004 gives "1%", 0.5 gives "50%", and a
// negative share gives "0%".
std::string IngameFinishFailedPopup::BossHpText(float share) {
    const float percent = share * 100.0f;
    const int shown = percent > 0.0f && percent < 1.0f ? 1 : static_cast<int>(percent);
    return std::to_string(std::max(0, shown)) + "%";
}

// Takes the mission text from the current stage; without a stage manager the text is empty.
void IngameFinishFailedPopup::OpenFinishFailedPopup(Clear1Tag type) {
    const StageManager* manager = StageManager::PeekInstance();
    OpenFinishFailedPopup(type, manager ? manager->GetStageInfo().GetMissionData() : std::string());
}

void IngameFinishFailedPopup::OpenFinishFailedPopup(Clear1Tag type, const std::string& mission) {
    // Clears the group left from an earlier opening, since the popup is reused and the groups
    // share the same place.
    HideGroups();
    const StageManager* manager = StageManager::PeekInstance();
    const StageState* stage = manager ? manager->GetStageState() : nullptr;
    switch (type) {
        case Clear1Tag::COMPLETE1_BLOCKPERCENT:
        case Clear1Tag::COMPLETE1_SCORE: {
            // The required value first, the reached one second: reached left, required right.
            const std::vector<std::string> parts = TableText::Split(mission, '|');
            // Text that does not split in two leaves the labels as they were; the group is still
            // shown below.
            if (parts.size() != 2) break;
            const bool share = type == Clear1Tag::COMPLETE1_BLOCKPERCENT;
            const char* unit = share ? "%" : "";
            const auto& labels = share ? _arrLblPercent : _lblScore;
            // A percent mission "80|63" reads "63%" on the left and "80%" on the right; a score
            // mission uses the same layout without a unit.
            SetText(labels[0], parts[1] + unit);
            SetText(labels[1], parts[0] + unit);
            break;
        }
        case Clear1Tag::COMPLETE1_BLOCKCOUNT: {
            // All slots are hidden first, because an earlier mission may have filled more of them
            // than this one does.
            for (size_t slot = 0; slot < kGoalSlots; ++slot) {
                SetShown(_arrSpBlock[slot], false);
                SetShown(_arrLblBlockCount[slot], false);
            }
            const std::vector<std::string> entries = TableText::Split(mission, '|');
            // Each entry is "key-target" and keeps its own slot: for "3-20|5-10" slot 1 shows key
            // 3 and slot 2 key 5. Entries beyond the last slot are dropped, and one without a
            // target leaves its slot hidden.
            for (size_t slot = 0; slot < entries.size() && slot < kGoalSlots; ++slot) {
                const std::vector<std::string> parts = TableText::Split(entries[slot], '-');
                if (parts.size() < 2) continue;
                const int key = Util::StringToInt(parts[0]);
                if (eui::Sprite* icon = _arrSpBlock[slot].get()) {
                    icon->SetSpriteName(Candy::MakeSpriteName(key));
                    icon->gameObject()->SetActive(true);
                }
                // Without a stage the count is 0. With 7 removed the entry "3-20" reads "7/20",
                // with 25 removed "20/20".
                const int removed = stage ? stage->GetRemovedCandyCountForUI(static_cast<CandyType>(key)) : 0;
                // More removed than the target shows the target reached.
                const int target = std::max(0, Util::StringToInt(parts[1]));
                SetText(_arrLblBlockCount[slot],
                        std::to_string(std::min(removed, target)) + "/" + std::to_string(target));
                // The label was hidden on its own above, so showing the icon is not enough to
                // bring it back.
                SetShown(_arrLblBlockCount[slot], true);
            }
            break;
        }
        case Clear1Tag::COMPLETE1_SAMENUMBER: {
            const std::vector<std::string> parts = TableText::Split(mission, '-');
            // The text must have two parts, but only the first, the dice face, is read here.
            if (parts.size() != 2) break;
            const int face = Util::StringToInt(parts[0]);
            // The face is appended as a digit: face 4 gives "candy_174".
            if (eui::Sprite* dice = _spDice.get()) dice->SetSpriteName("candy_17" + std::to_string(face));
            const int onBoards = manager ? manager->GetArrayDiceCount(face) : 0;
            const int total = stage ? stage->GetTotalDiceCount() : 0;
            // Dice showing the wanted face on the left, all dice of the stage on the right.
            SetText(_lblDiceCount, std::to_string(onBoards) + "/" + std::to_string(total));
            break;
        }
        case Clear1Tag::COMPLETE1_KILLGUARDIAN:
            SetText(_lblBossHP, BossHpText(stage ? stage->GetBossHpPercent() : 0.0f));
            break;
        // Other kinds have no text to fill in, but their group is still shown below.
        default:
            break;
    }
    const int kind = static_cast<int>(type);
    // The enum value is used as an index, so it is checked against the array first; a kind outside
    // it, or one without a group, shows no group.
    if (kind >= 0 && kind < static_cast<int>(_arrFinishObj.size()))
        if (engine::GameObject* group = _arrFinishObj[static_cast<size_t>(kind)].get())
            group->SetActive(true);
}

void IngameFinishFailedPopup::OnClickRetry() {
    // This view is hidden before the start popup opens, so the two are not up together.
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameFinishFailedPopup);
    StageHud::ShowStartPopup(StageHud::RetryStageNumber());
}

void IngameFinishFailedPopup::OnClickExit() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameFinishFailedPopup);
}
