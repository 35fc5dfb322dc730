/*
 * Builds two small developer panels in code: buttons that report a chosen result for the current
 * stage, and a lobby with a stage-number field. In both, a static Build creates the widgets,
 * stores them in the component and then calls Awake itself to bind the clicks. A result button
 * looks up the stage and score, sends the finish report, and the named reply loads the lobby
 * scene.
 */
#include "devtools/UITestInGame.h"

#include <functional>
#include <utility>

#include "app/SceneManager.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "ui/PopupViewTemplates.h"

using engine::GameObject;

namespace {

// Sets the caption only if the button has a child "lblText" with a label; otherwise the button is
// returned without it.
engine::ui::Button* AddTextButton(GameObject* parent, const char* name, engine::Vector3 at,
                                  const char* text) {
    engine::ui::Button* button = popup_template::AddButton(parent, name, at, 150, 56, "lblText");
    if (GameObject* label = button->gameObject()->Find("lblText"))
        if (auto* l = label->GetComponent<engine::ui::Label>()) l->SetText(text);
    return button;
}

// Replaces whatever handlers the button had, so Awake can run more than once and a click still
// fires once. A null button is ignored, which lets Awake run before Build has filled the
// references.
void BindOnce(engine::ui::Button* button, std::function<void()> handler) {
    if (!button) return;
    button->onClick.clear();
    button->AddOnClick(std::move(handler));
}

}  // namespace

// ---- Finish-report test buttons ----

UITestInGame* UITestInGame::Build(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>()->depth = 45;
    // A column at the right edge of the in-game view, above the booster bar.
    root->SetLocalPosition({270.0f, 120.0f, 0.0f});
    // The component exists before its buttons do, so its references are filled one by one
    // afterwards.
    auto* component = root->AddComponent<UITestInGame>();
    component->btnFail = AddTextButton(root, "btnFail", {0.0f, 0.0f, 0.0f}, "Fail");
    component->btnSuccess_00 = AddTextButton(root, "btnSuccess_00", {0.0f, -66.0f, 0.0f}, "Clear 1");
    component->btnSuccess_01 = AddTextButton(root, "btnSuccess_01", {0.0f, -132.0f, 0.0f}, "Clear 2");
    component->btnSuccess_02 = AddTextButton(root, "btnSuccess_02", {0.0f, -198.0f, 0.0f}, "Clear 3");
    // Called by hand because the references are complete only now; an earlier Awake would have
    // found nothing to bind.
    component->Awake();
    return component;
}

void UITestInGame::Awake() {
    BindOnce(btnFail.get(), [this] { OnClickFail(); });
    BindOnce(btnSuccess_00.get(), [this] { OnClickSuccess_00(); });
    BindOnce(btnSuccess_01.get(), [this] { OnClickSuccess_01(); });
    BindOnce(btnSuccess_02.get(), [this] { OnClickSuccess_02(); });
}

// Needs only the running stage's number, so unlike the success buttons it works without stage
// data. Without a stage manager it does nothing.
void UITestInGame::OnClickFail() {
    const StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    FinishGame(manager->GetStageInfo().GetStageNum(), 0, 0);
}

void UITestInGame::OnClickSuccess_00() {
    // Index and stars run in opposite directions and add up to 3: the score list starts with the
    // 3-star score, so one star takes index 2.
    ReportGrade(2, 1);
}

void UITestInGame::OnClickSuccess_01() {
    ReportGrade(1, 2);
}

void UITestInGame::OnClickSuccess_02() {
    ReportGrade(0, 3);
}

// Turns a grade into the score that just reaches it, taken from the data of the stage being
// played.
void UITestInGame::ReportGrade(size_t index, int stars) {
    const StageManager* manager = StageManager::PeekInstance();
    const StageDataManager* stages = StageDataManager::PeekInstance();
    if (!manager || !stages) return;
    const int stageNumber = manager->GetStageInfo().GetStageNum();
    const StageData* entry = stages->GetStageDataByStageNum(stageNumber);
    // Covers both an unknown stage and one with fewer scores. With two scores, index 2 is refused,
    // so a warning is logged and no report is sent.
    if (!entry || index >= entry->gradeScores().size()) {
        engine::Log::Warning("test buttons: stage ", stageNumber, " has no grade score ", index);
        return;
    }
    FinishGame(stageNumber, entry->gradeScores()[index], stars);
}

// The shared end of all four buttons. The trace event is written only once a connector is there,
// just before sending.
void UITestInGame::FinishGame(int stageNumber, int score, int stars) {
    NetworkConnector* network = NetworkConnector::GetInstance();
    if (!network) return;
    engine::Trace::Event("testButtons.finish", {{"stage", stageNumber}, {"score", score}, {"stars", stars}});
    // The reply may arrive after this component is gone, so the callback goes through a checked
    // reference and is then dropped.
    const engine::Ref<UITestInGame> self(this);
    network->SendFinishGame("", stageNumber, score, stars, {},
                            [self](const std::string& name, const std::string& result) {
                                if (UITestInGame* buttons = self.get())
                                    buttons->FinishGameCallback(name, result);
                            });
}

void UITestInGame::FinishGameCallback(const std::string& name, const std::string&) {
    // Only the reply's name is tested; its result text is not read.
    if (name != ToC_FINISH_GAME::kName) return;
    SceneManager::GetInstance()->LoadScene(SceneManager::SceneName::Lobby,
                                           SceneManager::SceneChangeEffect::None);
}

// ---- Test lobby ----

testLobbyScene* testLobbyScene::Build(GameObject* parent) {
    GameObject* root = GameObject::Create("testLobbyScene", parent);
    root->AddComponent<engine::ui::Panel>()->depth = 10;
    auto* component = root->AddComponent<testLobbyScene>();
    engine::ui::Label* field =
        popup_template::AddLabel(root, "inputStageNum", {0.0f, 80.0f, 0.0f}, 300, 60, 36);
    // The label gets a collider and a button so that it takes taps; Awake looks for that button to
    // bind the counting.
    field->gameObject()->AddComponent<engine::ui::BoxCollider>();
    field->gameObject()->AddComponent<engine::ui::Button>();
    component->inputStageNum = field;
    component->btnGoIngame = AddTextButton(root, "btnGoIngame", {0.0f, -20.0f, 0.0f}, "Go");
    component->Awake();
    return component;
}

// Binds the field's own button and the Go button. A missing field or button is passed over without
// stopping the other.
void testLobbyScene::Awake() {
    if (engine::ui::Label* field = inputStageNum.get()) {
        if (auto* press = field->gameObject()->GetComponent<engine::ui::Button>()) {
            BindOnce(press, [this] {
                // Read again at each tap, as the label may have gone since the binding.
                engine::ui::Label* input = inputStageNum.get();
                if (!input) return;
                input->SetText(std::to_string(Util::StringToInt(input->text()) + 1));
                // Must follow SetText, since it copies the field's current text: after a tap on
                // "12" the stored number is "13".
                OnChangeStageNumber();
            });
        }
    }
    BindOnce(btnGoIngame.get(), [this] { OnClickGoIngame(); });
}

// Shows 0 when there is no player data.
void testLobbyScene::Start() {
    PlayerData* player = LocalData::playerData.get();
    if (engine::ui::Label* field = inputStageNum.get())
        field->SetText(std::to_string(player ? player->headStage() : 0));
}

// Keeps the number as text, exactly as shown; without a field the last value stays.
void testLobbyScene::OnChangeStageNumber() {
    if (const engine::ui::Label* field = inputStageNum.get()) _stageNumber = field->text();
}

void testLobbyScene::PlayGameCallback(const std::string& name, const std::string&) {
    if (name != ToC_PLAY_GAME::kName) return;
    engine::World& world = engine::World::Current();
    // Tests for the scene first, so a build that has not registered it logs a warning and stays
    // where it is.
    if (world.HasScene("IngameTest"))
        world.LoadScene("IngameTest");
    else
        engine::Log::Warning("test lobby: this build has no scene \"IngameTest\"");
}
