// The stage popup's template: its parts by the names the view looks up, drawn with placeholders.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TweenPosition.h"
#include "popups/StartPopup.h"
#include "popups/StartPopupBgFrame.h"
#include "social/UIHighScoreUsers.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

namespace {

using engine::GameObject;
using engine::Vector3;
using popup_template::AddButton;
using popup_template::AddLabel;
using popup_template::AddSprite;

// Assembles the stage popup's object tree in code and returns its root. Build attaches the
// StartPopup component, lays the background below a front panel, and passes a group each for
// start, success and fail to the helper that fills it. The three sections share one origin and
// none is switched off here, so the popup's mode setters must pick the one to show. Parts that
// depend on the result or the player's choice, such as check marks, fills, goal panels and
// trophies, begin inactive. Positions are relative to the parent, so moving a group moves
// everything inside it.
constexpr const char* kStarSkeleton = "start_popup_star";
// Goes to the friends' strip with its two heights, -760 and -483. Measured from the middle of a
// strip 170 high, -483 puts its lower edge at -568, while at -760 its upper edge is at -675,
// wholly below that line.
constexpr float kStripSlide = 0.3f;

GameObject* Group(const char* name, GameObject* parent, Vector3 position = Vector3::Zero()) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    return object;
}

// A stage label: the word with the number inside it.
void AddStageLabel(GameObject* parent, Vector3 position) {
    // The number is a child of the word and moves with it. Both names occur below the front's
    // stageInfo and again below the fail section's, so a lookup has to start from the right
    // section.
    eui::Label* word = AddLabel(parent, "stageText", position, 160, 50, 34);
    AddLabel(word->gameObject(), "lblStageNum", Vector3(90.0f, 0.0f, 0.0f), 100, 50, 34);
}

void AddStartItems(GameObject* start) {
    GameObject* items = Group("startItem", start, Vector3(0.0f, -40.0f, 0.0f));
    for (int i = 0; i < StartPopup::MaxUIStartItem; ++i) {
        // Slots are 130 apart, starting at -195: slot 0 stands at -195, slot 1 at -65, slot 2 at
        // 65 and slot 3 at 195, so a row of four is centred.
        GameObject* slot = Group(("startItem_0" + std::to_string(i)).c_str(), items,
                                 Vector3(-195.0f + 130.0f * static_cast<float>(i), 0.0f, 0.0f));
        // "disable" and "enable" lie on the same spot, and SetStartItem shows one of the two. A
        // new slot begins enabled.
        AddSprite(slot, "disable", Vector3::Zero(), 110, 110, 3)->gameObject()->SetActive(false);
        GameObject* enable = AddSprite(slot, "enable", Vector3::Zero(), 110, 110, 3)->gameObject();
        enable->AddComponent<eui::BoxCollider>();
        // The toggle holds the player's choice: SetStartItem and OnChangeStartItem read its value
        // to decide whether the item goes into the game.
        enable->AddComponent<eui::Toggle>();
        enable->AddComponent<eui::Button>();
        AddSprite(enable, "imgIcon", Vector3::Zero(), 90, 90, 4);
        // Empty anchor for the selection effect; without it EnsureSelectionEffect makes none.
        // Being inside "enable", the effect disappears together with a slot that is switched off.
        Group("effectPos", enable);
        // The check mark and the amount badge take the same corner, so one must be hidden whenever
        // the other shows. The hidden check mark stands for an item not chosen yet.
        AddSprite(enable, "imgCheck", Vector3(35.0f, -35.0f, 0.0f), 40, 40, 6)
            ->gameObject()
            ->SetActive(false);
        GameObject* amount =
            AddSprite(enable, "amount", Vector3(35.0f, -35.0f, 0.0f), 44, 36, 5)->gameObject();
        AddLabel(amount, "lblAmount", Vector3::Zero(), 40, 32, 22);
    }
    eui::Button* play = AddButton(start, "btnPlay", Vector3(0.0f, -250.0f, 0.0f), 300, 100, "lblPlay");
    // The crown's resting place is part of the play button, so a crown attached to it follows the
    // button.
    Group("ladybugPos", play->gameObject(), Vector3(-120.0f, 30.0f, 0.0f));
    AddButton(start, "btnQuestion", Vector3(230.0f, 70.0f, 0.0f), 64, 64, nullptr);
    AddLabel(start, "lbQuestionText", Vector3(120.0f, 70.0f, 0.0f), 160, 40, 22);
}

void AddSuccess(GameObject* success) {
    AddButton(success, "btnNext", Vector3(0.0f, -250.0f, 0.0f), 300, 100, "lblNext");
    GameObject* score = Group("score", success, Vector3(0.0f, -60.0f, 0.0f));
    // The score has a panel of its own so that it can rise above the clear character, which
    // SuccessOpenAnimation sorts higher than the front panel.
    score->AddComponent<eui::Panel>()->depth = 2;
    AddLabel(score, "lblScore", Vector3::Zero(), 260, 60, 44);
    // These x positions are provisional, as ScoreLayout moves score and caption once their printed
    // widths are known. The outline is the caption's child and needs no move of its own.
    eui::Label* caption = AddLabel(score, "lblScoreDot", Vector3(-150.0f, 0.0f, 0.0f), 120, 50, 30);
    AddLabel(caption->gameObject(), "lblScoreDotOutLine", Vector3::Zero(), 120, 50, 30);
    Group("CharPos", success, Vector3(0.0f, 60.0f, 0.0f));
}

// A goal panel with its labels.
GameObject* AddGoalPanel(GameObject* parent, const char* name, std::initializer_list<const char*> labels) {
    GameObject* panel = Group(name, parent);
    // Labels start at -60 and step by 120, so a pair lands at -60 and 60, centred on the panel. An
    // empty list gives a bare panel for the caller to fill.
    float x = -60.0f;
    for (const char* label : labels) {
        AddLabel(panel, label, Vector3(x, 0.0f, 0.0f), 120, 44, 28);
        x += 120.0f;
    }
    // All goal panels share one place; SetFinishFailedPopup hides them and shows the one for the
    // unmet goal.
    panel->SetActive(false);
    return panel;
}

void AddFail(GameObject* fail) {
    GameObject* info = Group("stageInfo", fail, Vector3(0.0f, 250.0f, 0.0f));
    AddStageLabel(info, Vector3::Zero());
    AddLabel(info, "missionFail", Vector3(0.0f, -70.0f, 0.0f), 420, 50, 28);
    AddSprite(fail, "imgTrophy", Vector3(-200.0f, 250.0f, 0.0f), 70, 70, 4)->gameObject()->SetActive(false);
    // Retry and the section's Close lie on the same spot, so only one of them can be offered at a
    // time, and Close begins hidden.
    AddButton(fail, "btnRetry", Vector3(0.0f, -250.0f, 0.0f), 300, 100, "lblRetry");
    AddButton(fail, "btnClose", Vector3(0.0f, -250.0f, 0.0f), 300, 100, "lblClose")
        ->gameObject()
        ->SetActive(false);
    Group("posJuice_fail", fail);
    Group("posBreak", fail, Vector3(0.0f, 60.0f, 0.0f));
    GameObject* mission = Group("missionInfo", fail, Vector3(0.0f, 60.0f, 0.0f));
    AddGoalPanel(mission, "objBlockPercent", {"lblLeft", "lblRight"});
    GameObject* count = AddGoalPanel(mission, "objBlockCount", {});
    GameObject* gridObject = Group("Grid", count, Vector3(-70.0f, 40.0f, 0.0f));
    eui::Grid* grid = gridObject->AddComponent<eui::Grid>();
    grid->cellWidth = 140.0f;
    grid->cellHeight = 90.0f;
    grid->maxPerLine = 2;
    // Cells are named from 1 to 4, and SetFinishFailedPopup finds them by those names, so its
    // loops must change with this count.
    for (int cell = 1; cell <= 4; ++cell) {
        GameObject* sprite =
            AddSprite(gridObject, ("Sprite" + std::to_string(cell)).c_str(), Vector3::Zero(), 70, 70, 4)
                ->gameObject();
        AddLabel(sprite, "lblMissionCount", Vector3(10.0f, -40.0f, 0.0f), 60, 34, 24);
        AddLabel(sprite, "lblMissionMax", Vector3(50.0f, -40.0f, 0.0f), 60, 34, 24);
        // The single centred label stands in for the count and maximum pair when a goal shows just
        // one number.
        AddLabel(sprite, "lblMissionOne", Vector3(0.0f, -40.0f, 0.0f), 60, 34, 24)
            ->gameObject()
            ->SetActive(false);
    }
    GameObject* dice = AddGoalPanel(mission, "objDice", {});
    GameObject* diceSprite = AddSprite(dice, "DiceSprite", Vector3::Zero(), 80, 80, 4)->gameObject();
    AddLabel(diceSprite, "lblMissionCount", Vector3(-20.0f, -50.0f, 0.0f), 60, 34, 24);
    AddLabel(diceSprite, "lblMissionMax", Vector3(30.0f, -50.0f, 0.0f), 60, 34, 24);
    GameObject* boss = AddGoalPanel(mission, "objKillGuardian", {});
    AddLabel(AddSprite(boss, "spBoss", Vector3::Zero(), 100, 100, 4)->gameObject(), "lblHP",
             Vector3(0.0f, -60.0f, 0.0f), 100, 40, 28);
    AddGoalPanel(mission, "objScore", {"lblLeft", "lblRight"});
    GameObject* monster = AddGoalPanel(mission, "objMonster", {});
    GameObject* spMonster = AddSprite(monster, "spMonster", Vector3::Zero(), 90, 90, 4)->gameObject();
    AddLabel(spMonster, "lblMissionCount", Vector3(-20.0f, -50.0f, 0.0f), 60, 34, 24);
    AddLabel(spMonster, "lblMissionMax", Vector3(30.0f, -50.0f, 0.0f), 60, 34, 24);
}

}  // namespace

engine::GameObject* StartPopup::Build(engine::GameObject* parent) {
    GameObject* root = popup_template::MakeRoot("StartPopup", parent);
    // The component is attached before any part exists, so whatever looks the parts up has to run
    // after Build has added them.
    root->AddComponent<StartPopup>();

    GameObject* bg = Group("bg", root);
    bg->AddComponent<StartPopupBgFrame>();
    AddSprite(bg, "imgBg", Vector3::Zero(), 620, 760, 0);
    // The order is that of the background's fills: 1, 2 and 3 stars, then fail. The vertical fill
    // type lets a texture be uncovered gradually as the juice rises, and with all four hidden the
    // glass is empty.
    for (const char* fill : {"imgBgWater_1", "imgBgWater_2", "imgBgWater_3", "imgBgFail"}) {
        eui::Sprite* sprite = AddSprite(bg, fill, Vector3::Zero(), 600, 740, 1);
        sprite->type = eui::Sprite::Type::Filled;
        sprite->fillDirection = eui::Sprite::FillDirection::Vertical;
        sprite->gameObject()->SetActive(false);
    }

    GameObject* front = Group("front", root);
    front->AddComponent<eui::Panel>()->depth = 1;
    GameObject* stageInfo = Group("stageInfo", front, Vector3(0.0f, 320.0f, 0.0f));
    AddStageLabel(stageInfo, Vector3::Zero());
    AddSprite(stageInfo, "imgTrophy", Vector3(-200.0f, 0.0f, 0.0f), 70, 70, 4)
        ->gameObject()
        ->SetActive(false);
    GameObject* starInfo = Group("starInfo", front, Vector3(0.0f, 190.0f, 0.0f));
    Group("pnlAniStar", starInfo)
        ->AddComponent<engine::anim::SkeletonAnimation>(kStarSkeleton)
        ->Initialize(true);
    // Anchors for the star stamps: k = 1 gives x = -130, k = 2 gives 0, raised by 20, and k = 3
    // gives 130. The middle one also carries the glows.
    for (int k = 1; k <= 3; ++k)
        Group(("effpos_" + std::to_string(k)).c_str(), starInfo,
              Vector3(-130.0f + 130.0f * static_cast<float>(k - 1), k == 2 ? 20.0f : 0.0f, 0.0f));
    AddStartItems(Group("start", front));
    AddSuccess(Group("success", front));
    AddFail(Group("fail", front));

    AddButton(Group("btn", root), "btnClose", Vector3(280.0f, 360.0f, 0.0f), 64, 64, nullptr);

    // The friends' strip rests on the screen's bottom edge (it is 170 high), anchored there.
    UIHighScoreUsers::Build(root, Vector3(0.0f, -760.0f, 0.0f), Vector3(0.0f, -483.0f, 0.0f), kStripSlide);

    popup_template::AddShowHideTweens(root);
    return root;
}
