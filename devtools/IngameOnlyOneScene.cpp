/*
 * Builds and runs a developer panel that loads a stage data file, starts a chosen stage of it on
 * the in-game board and steps through recorded replays. Build creates the object tree, and Awake
 * finds the objects again by name, so the names in both must agree. The first Update starts the
 * resource setup, which leads through InitCallback and OnFinishDownloadStage to
 * AssetBundleOpenFinish, where the start button appears. StartStage reads its parameters from
 * labels, crown choice and debug switches and hands them to StageManager. The slider, keys, step
 * buttons and play routine share one current replay time.
 */
#include "devtools/IngameOnlyOneScene.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/AppManager.h"
#include "board/GenerateCandyData.h"
#include "board/IngameMidNode.h"
#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameReplayManager.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PopupList.h"
#include "engine/ui/Slider.h"
#include "missions/LimitInfo.h"
#include "pieces/Candy.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapSetting.h"

using engine::GameObject;

namespace {

// Read in Awake and written in OnDestroy, so the stage number carries over from one run of the
// panel to the next.
constexpr const char* kStageNumKey = "StageNum";
// Read in Start and written by OnClickUserID, so the map name is remembered when a load is asked
// for, not while it is being edited.
constexpr const char* kUserIdKey = "IngameSceneTestID";
// The development content server and the map tool's host (settings).
constexpr const char* kContentBaseSetting = "devtools.contentBase";
constexpr const char* kContentBaseDefault = "https://127.0.0.1:7443";
constexpr const char* kToolHostSetting = "devtools.mapToolHost";
constexpr const char* kToolHostDefault = "127.0.0.1";
constexpr const char* kToolPortSetting = "devtools.mapToolPort";
constexpr const char* kPresetMaps[] = {"ruletest", "real"};

engine::ui::Toggle* AddToggle(GameObject* parent, const char* name, engine::Vector3 at, const char* text) {
    engine::ui::Button* box = popup_template::AddButton(parent, name, at, 200, 56, "lblToggle");
    GameObject* object = box->gameObject();
    // The button supplied the box and its label; its Button component is removed so that the
    // Toggle added below takes its place on the same object. The object pointer was fetched before
    // this, because box must not be used afterwards.
    engine::Destroy(box);
    if (GameObject* label = object->Find("lblToggle"))
        if (auto* l = label->GetComponent<engine::ui::Label>()) l->SetText(text);
    auto* toggle = object->AddComponent<engine::ui::Toggle>();
    toggle->optionCanBeNone = true;
    engine::ui::Sprite* mark =
        popup_template::AddSprite(object, "Checkmark", {-80.0f, 0.0f, 0.0f}, 30, 30, 4);
    toggle->activeObject = mark->gameObject();
    return toggle;
}

engine::ui::Label* AddField(GameObject* parent, const char* name, engine::Vector3 at, const char* text) {
    engine::ui::Label* label = popup_template::AddLabel(parent, name, at, 200, 50, 30);
    label->SetText(text);
    return label;
}

void AddTextButton(GameObject* parent, const char* name, engine::Vector3 at, const char* text) {
    engine::ui::Button* button = popup_template::AddButton(parent, name, at, 200, 60, "lblText");
    if (GameObject* label = button->gameObject()->Find("lblText"))
        if (auto* l = label->GetComponent<engine::ui::Label>()) l->SetText(text);
}

// Percent-encodes what is not a letter, a digit or one of "-._~".
std::string PercentEncode(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // isalnum is undefined for negative values other than EOF, and a plain char above 0x7F may
        // be negative, hence the cast. The unsigned value also keeps %02X to two digits, so the
        // four bytes hold the percent sign, the digits and the terminator: a space becomes %20.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", u);
            out += buffer;
        }
    }
    return out;
}

// A label that is gone counts as 0, so a missing fail count acts like no failures.
int LabelNumber(const engine::Ref<engine::ui::Label>& label) {
    const engine::ui::Label* l = label.get();
    return l ? Util::StringToInt(l->text()) : 0;
}

}  // namespace

// Where an object hangs decides when it shows. Children of "Objects" vanish with the menu,
// children of "Replay" appear with the replay group, and what sits directly on the root, such as
// the start button and the stage labels, is touched by neither switch.
IngameOnlyOneScene* IngameOnlyOneScene::Build(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    auto* panel = root->AddComponent<engine::ui::Panel>();
    panel->depth = 40;
    // Over the in-game view's front node (the booster bar under the bottom row), under its popups.
    panel->sortingLayerName = "UiLayer";
    panel->sortingOrder = 24;
    GameObject* menu = GameObject::Create("Objects", root);
    auto* list = popup_template::AddLabel(menu, "PopupList", {0.0f, 500.0f, 0.0f}, 240, 50, 28)->gameObject();
    list->AddComponent<engine::ui::BoxCollider>();
    list->AddComponent<engine::ui::PopupList>();
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "BtnException" + std::to_string(i);
        // The rows are 70 apart: i = 1 gives y 420 and i = 4 gives 210, so the "Pieces" button at
        // 140 continues the column.
        AddTextButton(menu, name.c_str(), {-230.0f, 420.0f - 70.0f * static_cast<float>(i - 1), 0.0f},
                      ("Exception " + std::to_string(i)).c_str());
    }
    AddTextButton(menu, "BtnCandyView", {-230.0f, 140.0f, 0.0f}, "Pieces");
    AddToggle(menu, "Checkbox1", {0.0f, 420.0f, 0.0f}, "Content");
    AddToggle(menu, "Checkbox2", {0.0f, 350.0f, 0.0f}, "Map tool");
    AddToggle(menu, "CheckboxCrown1", {230.0f, 420.0f, 0.0f}, "Crown 1");
    AddToggle(menu, "CheckboxCrown2", {230.0f, 350.0f, 0.0f}, "Crown 2");
    AddToggle(menu, "CheckboxCrown3", {230.0f, 280.0f, 0.0f}, "Crown 3");
    AddField(root, "lblStageNum", {-230.0f, -300.0f, 0.0f}, "1");
    AddField(root, "lblUserID", {0.0f, -300.0f, 0.0f}, "");
    AddField(root, "lblSubStageNum", {230.0f, -300.0f, 0.0f}, "-1");
    AddField(root, "lblFailCount", {230.0f, -360.0f, 0.0f}, "0");
    AddTextButton(root, "BtnStart", {-230.0f, -440.0f, 0.0f}, "Start");
    AddTextButton(root, "BtnLoad", {0.0f, -440.0f, 0.0f}, "Load");
    AddTextButton(root, "BtnRuletest", {230.0f, -440.0f, 0.0f}, "ruletest");
    AddTextButton(root, "BtnReal", {230.0f, -510.0f, 0.0f}, "real");
    AddTextButton(root, "BtnShow", {-230.0f, -510.0f, 0.0f}, "Menu");
    AddTextButton(root, "BtnReplayUI", {0.0f, -510.0f, 0.0f}, "Replay");
    AddToggle(root, "CheckboxReplay", {0.0f, -580.0f, 0.0f}, "Record");
    // The replay group: the saved files, the time slider and the step buttons.
    GameObject* replay = GameObject::Create("Replay", root);
    auto* files =
        popup_template::AddLabel(replay, "ReplayPopupList", {0.0f, 500.0f, 0.0f}, 400, 50, 28)->gameObject();
    files->AddComponent<engine::ui::BoxCollider>();
    files->AddComponent<engine::ui::PopupList>();
    engine::ui::Sprite* bar = popup_template::AddSprite(replay, "Slider", {0.0f, 420.0f, 0.0f}, 560, 40, 2);
    bar->gameObject()->AddComponent<engine::ui::BoxCollider>();
    auto* slider = bar->gameObject()->AddComponent<engine::ui::Slider>();
    engine::ui::Sprite* fill =
        popup_template::AddSprite(bar->gameObject(), "Fill", {0.0f, 0.0f, 0.0f}, 560, 40, 3);
    fill->type = engine::ui::Sprite::Type::Filled;
    slider->foreground = fill;
    slider->SetValue(0.0f);
    AddTextButton(replay, "BtnBack", {-230.0f, 250.0f, 0.0f}, "Back");
    AddTextButton(replay, "BtnReplayPlay", {0.0f, 250.0f, 0.0f}, "Play");
    AddTextButton(replay, "BtnNext", {230.0f, 250.0f, 0.0f}, "Next");
    // The component comes last because its Awake looks the children up by name; added earlier, it
    // could find an unfinished tree and leave buttons unbound.
    return root->AddComponent<IngameOnlyOneScene>();
}

IngameOnlyOneScene* IngameOnlyOneScene::Current() {
    return engine::World::Current().FindObjectOfType<IngameOnlyOneScene>();
}

// Replaces what the button did before instead of adding to it, so binding twice still gives one
// call per click. A button that is not found is passed over without a message.
void IngameOnlyOneScene::Bind(const char* button, void (IngameOnlyOneScene::*handler)()) {
    engine::ui::Button* found = Get_Button(button);
    if (!found) return;
    found->onClick.clear();
    found->AddOnClick([this, handler] { (this->*handler)(); });
}

void IngameOnlyOneScene::Awake() {
    GameObject* root = gameObject();
    // 1. The preset list, hidden, bound once.
    if (GameObject* list = root->Find("Objects/PopupList")) {
        list->SetActive(false);
        _popupList = list->GetComponent<engine::ui::PopupList>();
        if (engine::ui::PopupList* popup = _popupList.get()) {
            popup->Clear();
            for (const char* name : kPresetMaps)
                popup->AddItem(name);
            // Set after the items are in, so filling the list cannot start a load through
            // OnChangeID.
            popup->onChange = {[this] { OnChangeID(); }};
        }
    }
    // 2. The screen's anchor points.
    UIManager::GetInstance()->LoadAnchorPoints();
    // 3, 4. Buttons and labels; the stage label from its preference.
    MakeLabelDict();
    MakeButtonDict();
    Bind("BtnException1", &IngameOnlyOneScene::OnClickCh1);
    Bind("BtnException2", &IngameOnlyOneScene::OnClickCh2);
    Bind("BtnException3", &IngameOnlyOneScene::OnClickCh3);
    Bind("BtnException4", &IngameOnlyOneScene::OnClickCh4);
    Bind("BtnCandyView", &IngameOnlyOneScene::OnClickCandyView);
    _lblStageNum = Get_Label("lblStageNum");
    _lblUserID = Get_Label("lblUserID");
    _lblSubStageIndex = Get_Label("lblSubStageNum");
    _lblFailCount = Get_Label("lblFailCount");
    if (engine::ui::Label* stage = _lblStageNum.get())
        stage->SetText(engine::io::PreferenceStore::GetString(kStageNumKey, "1"));
    // 5. The toggles; each crown toggle tells its index.
    const auto toggleAt = [root](const char* path) -> engine::ui::Toggle* {
        GameObject* object = root->Find(path);
        return object ? object->GetComponent<engine::ui::Toggle>() : nullptr;
    };
    _toggleCdn = toggleAt("Objects/Checkbox1");
    _toggleTool = toggleAt("Objects/Checkbox2");
    _toggleCrown1 = toggleAt("Objects/CheckboxCrown1");
    _toggleCrown2 = toggleAt("Objects/CheckboxCrown2");
    _toggleCrown3 = toggleAt("Objects/CheckboxCrown3");
    // The index captured by each handler runs from 0 to 2, and StartStage later sends _crownIndex
    // + 1. Ticking "Crown 2" therefore stores 1 and sends 2, while a cleared choice stores -1 and
    // sends 0.
    const engine::Ref<engine::ui::Toggle>* crowns[] = {&_toggleCrown1, &_toggleCrown2, &_toggleCrown3};
    for (int i = 0; i < 3; ++i)
        if (engine::ui::Toggle* crown = crowns[i]->get())
            crown->onChange = {[this, i](bool) { OnClickToggle(i); }};
    // 6. The panel's buttons.
    Bind("BtnStart", &IngameOnlyOneScene::OnClickStart);
    Bind("BtnLoad", &IngameOnlyOneScene::OnClickUserID);
    Bind("BtnRuletest", &IngameOnlyOneScene::OnClickRuleTest);
    Bind("BtnReal", &IngameOnlyOneScene::OnClickReal);
    Bind("BtnShow", &IngameOnlyOneScene::OnClickShow);
    // The object is kept beside the binding because loading hides and shows it, and its own active
    // flag is what IsShowBtnStart reports.
    if (engine::ui::Button* start = Get_Button("BtnStart")) _btnStart = start->gameObject();
    Bind("BtnReplayUI", &IngameOnlyOneScene::OnClickReplayUI);
    if (GameObject* record = root->Find("CheckboxReplay"))
        if (auto* toggle = record->GetComponent<engine::ui::Toggle>())
            toggle->onChange = {[this](bool on) { OnToggleReplaySave(on); }};
    // 7, 8. The replay group, hidden, its list filled with the saved files.
    _trmReplay = root->Find("Replay");
    if (GameObject* slider = root->Find("Replay/Slider")) {
        _sliderReplay = slider->GetComponent<engine::ui::Slider>();
        if (engine::ui::Slider* s = _sliderReplay.get())
            s->onChange = {[this](float value) { OnReplayTime(value); }};
    }
    if (GameObject* list = root->Find("Replay/ReplayPopupList")) {
        _popupListReplay = list->GetComponent<engine::ui::PopupList>();
        if (engine::ui::PopupList* popup = _popupListReplay.get()) {
            popup->Clear();
            for (const std::string& name : IngameReplayManager::GetReplayList())
                popup->AddItem(name);
            popup->onChange = {[this] { OnReplayChange(); }};
        }
    }
    Bind("BtnReplayPlay", &IngameOnlyOneScene::OnReplayStart);
    Bind("BtnNext", &IngameOnlyOneScene::OnClickReplayNext);
    Bind("BtnBack", &IngameOnlyOneScene::OnClickReplayBack);
    if (GameObject* group = _trmReplay.get()) group->SetActive(false);
    // 9. The client state.
    LocalData::Init();
}

void IngameOnlyOneScene::Start() {
    const std::string saved = engine::io::PreferenceStore::GetString(kUserIdKey);
    if (engine::ui::Label* id = _lblUserID.get(); id && !saved.empty()) id->SetText(saved);
    // Found here and not in Awake, so OnClickShow and OnClickReplayUI leave the menu alone until
    // Start has run.
    _gameMenuObjects = gameObject()->Find("Objects");
}

void IngameOnlyOneScene::Update() {
    if (!_bInit) {
        // Set before the request, so the setup is asked for once however many frames pass until
        // its callback comes.
        _bInit = true;
        // Stays hidden until a stage file has been read; a load that fails or has no source does
        // not bring it back.
        if (GameObject* start = _btnStart.get()) start->SetActive(false);
        const std::string base =
            engine::io::Settings::Global().GetString(kContentBaseSetting, kContentBaseDefault);
        // The callback may arrive after the panel has been destroyed. The Ref then yields null and
        // the callback does nothing, where a captured this would dangle.
        const engine::Ref<IngameOnlyOneScene> self(this);
        ResourceLoaderManager::GetInstance()->InitAssetbundleManager(
            base + "/common/Fenwold//AssetBundlesMin/", [self] {
                if (IngameOnlyOneScene* panel = self.get()) panel->InitCallback();
            });
    }
    // The sub-stage label shows whether it decides: yellow while the fail count does not.
    if (engine::ui::Label* sub = _lblSubStageIndex.get())
        sub->SetColor(LabelNumber(_lblFailCount) <= 0 ? engine::Color{1.0f, 0.92f, 0.016f, 1.0f}
                                                      : engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
}

void IngameOnlyOneScene::OnDestroy() {
    // A panel that is inactive, by itself or through a parent, leaves the saved stage number as it
    // was.
    if (!gameObject()->activeInHierarchy()) return;
    if (const engine::ui::Label* stage = _lblStageNum.get())
        engine::io::PreferenceStore::SetString(kStageNumKey, stage->text());
}

// The name becomes the last part of a web address, so separators, spaces and parent steps are
// turned down. "stage-12.v2" passes; "", "a/b" and "a..b" do not.
bool IngameOnlyOneScene::IsPlainMapName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

int IngameOnlyOneScene::MapToolPort() {
    // The range is checked while the value still has 64 bits, so a huge setting cannot turn into a
    // valid port through the cast to int. 65535 is kept; 0 and 70000 give the warning and
    // kToolPort.
    const int64_t port = engine::io::Settings::Global().GetInt(kToolPortSetting, kToolPort);
    if (port >= 1 && port <= 65535) return static_cast<int>(port);
    engine::Log::Warning("test scene: the map tool's port ", port, " is no port; ", kToolPort, " is used");
    return kToolPort;
}

// Chooses the source by precedence: a stage file set on the panel, the packaged file when the
// debug switch asks for it, the content server, then the map tool. With both toggles on, the
// content server wins. An empty result means that nothing is to be loaded, either because no
// source is chosen or because the map name is not plain.
std::string IngameOnlyOneScene::StageFileAddress() const {
    if (!_stageFile.empty()) return "file://" + _stageFile.string();
    if (DebugManager::_isLocalMapFile) return "file://" + StageDataManager::PackagedStageFilePath().string();
    const engine::ui::Toggle* cdn = _toggleCdn.get();
    const engine::ui::Toggle* tool = _toggleTool.get();
    if (!(cdn && cdn->value()) && !(tool && tool->value())) return {};
    const std::string name = _lblUserID.get() ? _lblUserID.get()->text() : std::string();
    if (!IsPlainMapName(name)) {
        engine::Log::Warning("test scene: the map name '", name, "' is not a plain name; nothing is loaded");
        return {};
    }
    const engine::io::Settings& settings = engine::io::Settings::Global();
    if (cdn && cdn->value())
        return settings.GetString(kContentBaseSetting, kContentBaseDefault) + kContentPath +
               PercentEncode(name) + ".kwp";
    return "https://" + settings.GetString(kToolHostSetting, kToolHostDefault) + ":" +
           std::to_string(MapToolPort()) + kToolPath + PercentEncode(name) + ".kwp";
}

void IngameOnlyOneScene::ResetBoardIfStarted() {
    StageManager* manager = StageManager::PeekInstance();
    // A negative saved stage number is taken as no stage started, so there is no board to reset.
    // Without this the first load would reset a state that was never set up.
    if (!manager || manager->GetSavedSendStageNum() < 0) return;
    if (IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>())
        scene->MidNodeVecReset();
    manager->InitStageState();
}

// Ends both the first setup and each later "Load". The views and the old board are reset before
// the address is examined, so this happens even when nothing is loaded afterwards.
void IngameOnlyOneScene::InitCallback() {
    UIManager* views = UIManager::GetInstance();
    views->HideAllPanels();
    views->InitScene();
    ResetBoardIfStarted();
    const std::string address = StageFileAddress();
    engine::Trace::Event("testScene.load", {{"address", address}});
    if (address.empty()) return;
    const engine::Ref<IngameOnlyOneScene> self(this);
    if (address.rfind("file://", 0) == 0) {
        std::ifstream in(address.substr(7), std::ios::binary);
        if (!in) {
            engine::Log::Error("test scene: cannot read ", address);
            return;
        }
        // A local file is handed on within this call, whereas a download reports later through the
        // Ref. Both ways meet in OnFinishDownloadStage, so the data is checked in one place.
        OnFinishDownloadStage(
            StageArrData{std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
        return;
    }
    ResourceLoaderManager::GetInstance()->DownLoadStage(address, [self](const StageArrData& bytes) {
        if (IngameOnlyOneScene* panel = self.get()) panel->OnFinishDownloadStage(bytes);
    });
}

void IngameOnlyOneScene::OnFinishDownloadStage(const StageArrData& bytes) {
    if (!StageDataManager::GetInstance()->LoadStageData(bytes)) {
        engine::Log::Error("test scene: the file is no stage data file; nothing changed");
        return;
    }
    // Reached only when the data was accepted, so a rejected file does not bring up the start
    // button.
    AssetBundleOpenFinish(true);
}

void IngameOnlyOneScene::AssetBundleOpenFinish(bool) {
    if (GameObject* start = _btnStart.get()) start->SetActive(true);
    LocalData::InitAccoutDatas();
}

bool IngameOnlyOneScene::IsShowBtnStart() const {
    const GameObject* start = _btnStart.get();
    return start && start->activeSelf();
}

// Drops the running stage and loads again. The scene lets go of its data before the pool is
// released, and the start button is hidden so that no stage can be started from it while the new
// file is on its way. The request ends in InitCallback, as the first setup does.
void IngameOnlyOneScene::OnClickUserID() {
    if (IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>()) scene->DataClear();
    if (ObjPoolManager* pools = ObjPoolManager::GetInstance()) pools->ReleasePool();
    if (GameObject* start = _btnStart.get()) start->SetActive(false);
    const engine::Ref<IngameOnlyOneScene> self(this);
    ResourceLoaderManager::GetInstance()->TestInitAssetbundleManager([self] {
        if (IngameOnlyOneScene* panel = self.get()) panel->InitCallback();
    });
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->InitStageState();
        manager->SetGameState(StageManager::GameState::None);
        manager->SetLastUpdated(false);
    }
    if (const engine::ui::Label* id = _lblUserID.get())
        engine::io::PreferenceStore::SetString(kUserIdKey, id->text());
}

void IngameOnlyOneScene::OnClickRuleTest() {
    // The label has to change before the call: OnClickUserID saves its text, and StageFileAddress
    // reads the map name from it when a toggle selects a server.
    if (engine::ui::Label* id = _lblUserID.get()) id->SetText("ruletest");
    OnClickUserID();
}

void IngameOnlyOneScene::OnClickReal() {
    if (engine::ui::Label* id = _lblUserID.get()) id->SetText("real");
    OnClickUserID();
}

void IngameOnlyOneScene::OnChangeID() {
    const engine::ui::PopupList* list = _popupList.get();
    if (engine::ui::Label* id = _lblUserID.get(); id && list) id->SetText(list->value());
    OnClickUserID();
}

// Tells whether the board is in the middle of something a restart would cut off. Fake pieces, a
// butterfly or a container animation block outright. Otherwise a start is refused only if the
// state is not in the calm list and stage items cannot be used either, so Started passes at once
// and an unlisted state passes when items may be used. Without a manager nothing is running and
// nothing blocks.
bool IngameOnlyOneScene::IsStartBlocked() const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return false;
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    if (manager->IsFakeCandyAlive() || (rules && rules->IsPlayingButterfly()) ||
        manager->IsPlayingContainerAnimtion())
        return true;
    using GameState = StageManager::GameState;
    const GameState state = manager->GetGameState();
    const bool calm = state == GameState::None || state == GameState::Nope ||
                      state == GameState::TutorialStarted || state == GameState::StartDirection ||
                      state == GameState::Started || state == GameState::Finished;
    return !manager->IsPossibleUsingStageItemTiming() && !calm;
}

void IngameOnlyOneScene::OnClickStart() {
    StartStage(false);
}

// Returns true only when the board was built. A refusal by IsStartBlocked leaves everything as it
// was, but the later ones come after the old board and the pool have been cleared, so a caller
// that gets false cannot count on the previous stage still being there.
bool IngameOnlyOneScene::StartStage(bool allowTimeLimit) {
    if (IsStartBlocked()) return false;
    UIManager::GetInstance()->HideAllPanels();
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->Release();
    IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>();
    if (scene) scene->DataClear();
    if (ObjPoolManager* pools = ObjPoolManager::GetInstance()) pools->ReleasePool();
    ResetBoardIfStarted();
    const std::string stageText = _lblStageNum.get() ? _lblStageNum.get()->text() : std::string();
    // The label holds a place counted from 1, while the data is indexed from 0: "5" reads index 4.
    // Text that is no number, 0 and negative numbers end here.
    const std::optional<int64_t> order = Util::TryParseInt64(stageText);
    if (!order || *order <= 0) return false;
    // The app's world-map layout, when the scene runs with the app service (the runner has none).
    if (AppManager* app = AppManager::PeekInstance())
        if (WorldMapSetting* map = app->GetWorldMapSetting()) map->SetCurrentChapterListMax();
    StageDataManager* stages = StageDataManager::GetInstance();
    // Compared in 64 bits before the cast below, so an oversized number such as 5000000000 is
    // refused instead of being narrowed to some other stage.
    if (*order > stages->GetStageCount()) return false;
    // Time-limited stages are turned down unless the caller allows them; the start button does
    // not.
    const StageData* data = stages->GetStageData(static_cast<int>(*order - 1));
    if (!data || (!allowTimeLimit && data->stageInfo().GetLimitType() == Clear2Tag::COMPLETE2_TIME))
        return false;
    StageManager* manager = StageManager::GetInstance();
    // The stage's own number comes from its data and the index from its place in the file, so both
    // are passed on.
    manager->SaveStageNum(data->stageNum, static_cast<int>(*order - 1));
    std::vector<std::string> items;
    if (DebugManager::StartItemButterfly()) items.emplace_back("S_01_LADYBUG");
    if (DebugManager::StartItemFork()) items.emplace_back("S_02_RANDOM_FORK");
    if (DebugManager::StartItemBomb()) items.emplace_back("S_03_LIGHTNINGBALL");
    if (DebugManager::StartItemBalance()) items.emplace_back("S_04_SQUEEZER");
    // A positive fail count takes over the choice of the sub-stage. The label is set to "-1"
    // before it is read for the call below, so a fail count of 2 with sub-stage 3 sends -1 and 2,
    // not 3 and 2.
    const int failCount = LabelNumber(_lblFailCount);
    if (failCount > 0)
        if (engine::ui::Label* sub = _lblSubStageIndex.get()) sub->SetText("-1");
    if (engine::Trace::Enabled())
        engine::Trace::Event("testScene.prepare",
                             {{"subLabel", _lblSubStageIndex.get() ? _lblSubStageIndex.get()->text() : ""},
                              {"failCount", failCount},
                              {"crown", _crownIndex + 1}});
    manager->AfterSendStartGame(false, items, _crownIndex + 1, 0, LabelNumber(_lblSubStageIndex), failCount);
    // The conditions are tested in order: LoadScene runs only if a scene was found and the start
    // call above left at least one phase to show.
    const bool built = scene && manager->GetPhaseCount() > 0 && scene->LoadScene();
    // Shows the sub-stage the manager actually settled on. The next start reads this label again,
    // so the same sub-stage is sent once more unless the label is edited or the fail count is
    // positive.
    if (engine::ui::Label* sub = _lblSubStageIndex.get())
        sub->SetText(std::to_string(manager->subStageIndex()));
    engine::Trace::Event("testScene.start", {{"stage", data->stageNum}, {"sub", manager->subStageIndex()}});
    return built;
}

void IngameOnlyOneScene::OnClickToggle(int index) {
    // Cleared first, so unticking a crown or passing an index outside 0 to 2 leaves no crown
    // chosen. After that only the toggle that reported the change is looked at, and the one ticked
    // last counts.
    _crownIndex = -1;
    const engine::Ref<engine::ui::Toggle>* crowns[] = {&_toggleCrown1, &_toggleCrown2, &_toggleCrown3};
    if (index < 0 || index > 2) return;
    const engine::ui::Toggle* crown = crowns[index]->get();
    if (crown && crown->value()) _crownIndex = index;
}

// Takes the place counted from 1, the form in which StartStage reads the label back.
void IngameOnlyOneScene::SetStageNumber(int orderNumber) {
    if (engine::ui::Label* stage = _lblStageNum.get()) stage->SetText(std::to_string(orderNumber));
}

// Looks under "Objects" only: "CheckboxCrown1" is found, while "CheckboxReplay", which hangs on
// the root, gives null.
engine::ui::Toggle* IngameOnlyOneScene::toggle(std::string_view name) const {
    GameObject* object = gameObject()->Find(std::string("Objects/") + std::string(name));
    return object ? object->GetComponent<engine::ui::Toggle>() : nullptr;
}

void IngameOnlyOneScene::OnClickShow() {
    if (GameObject* menu = _gameMenuObjects.get()) menu->SetActive(!menu->activeSelf());
}

void IngameOnlyOneScene::OnClickCandyView() {
    StageManager* manager = StageManager::PeekInstance();
    IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>();
    if (!manager || !scene) return;
    const std::vector<IngameMidNode*> nodes = scene->GetMideNodes();
    const int phase = manager->GetPhaseIndex();
    // The phase index is checked against the node list before use, so a click with no phase
    // running or no node built does nothing.
    if (phase < 0 || phase >= static_cast<int>(nodes.size())) return;
    if (IngameMidNode* node = nodes[static_cast<size_t>(phase)]) {
        GameObject* object = node->gameObject();
        object->SetActive(!object->activeSelf());
    }
}

void IngameOnlyOneScene::OnClickCh1() {
    try {
        throw std::runtime_error("Deep Inner Exception");
    } catch (const std::exception&) {
        // Called while the inner exception is being handled, so that one is attached to the outer
        // and std::rethrow_if_nested can bring it out again. The outer exception leaves this
        // method and reaches whoever called the click handler.
        std::throw_with_nested(std::runtime_error("Outer Exception"));
    }
}

void IngameOnlyOneScene::OnClickCh2() {
    OnClickCh1();
}

// stoi finds no digits and throws std::invalid_argument, which is not caught here.
void IngameOnlyOneScene::OnClickCh3() {
    // The text "aa" read as a whole number.
    (void)std::stoi("aa");
}

void IngameOnlyOneScene::OnClickCh4() {}

void IngameOnlyOneScene::OnCreateRandomBlock() {
    if (_sprayRunning) return;
    // The routine has no end of its own, so the flag keeps a second call from starting another one
    // that would spray at the same time.
    _sprayRunning = true;
    StartCoroutine(RandomBlockRoutine());
}

// Replaces pieces at random intervals during play. The countdown runs only in the state Started.
// Once it has expired it is not renewed until a spray turn comes, so when a fusion, a butterfly, a
// chain or a missing touch wait holds it up, the turn falls on the first quiet frame.
engine::Routine IngameOnlyOneScene::RandomBlockRoutine() {
    float countdown = kSprayFirstDelay;
    while (true) {
        co_await engine::WaitEndOfFrame{};
        StageManager* manager = StageManager::PeekInstance();
        if (!manager || manager->GetGameState() != StageManager::GameState::Started) continue;
        countdown -= engine::Time::deltaTime();
        const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
        if (countdown > 0.0f || (rules && (rules->IsFusion() || rules->IsPlayingButterfly())) ||
            !manager->IsTouchWaiting() || manager->IsActivateChain())
            continue;
        // SprayOnce uses the current phase without testing it, so the test belongs here. A new
        // delay is drawn even when the spray was skipped.
        if (manager->GetCurPhaseState()) SprayOnce();
        countdown = engine::World::Current().random().Range(kSprayDelayMin, kSprayDelayMax);
    }
}

void IngameOnlyOneScene::SprayOnce() {
    StageManager* manager = StageManager::GetInstance();
    PhaseState* phase = manager->GetCurPhaseState();
    engine::Random& random = engine::World::Current().random();
    // Swaps the piece in one cell for a new one and answers false, changing nothing, when the cell
    // holds no piece.
    const auto replace = [&](int row, int column, CandyType type, int colour) {
        Candy* candy = phase->GetCandy(row, column);
        if (!candy) return false;
        manager->RemoveCandy(candy, false, false, 0, false, true);
        GenerateCandyData data;
        // SetData takes the column before the row, the reverse of GetCandy and AppearCandy around
        // it; swapping the two would describe another cell.
        data.SetData(type, static_cast<ColorType>(colour), column, row);
        manager->AppearCandy(manager->GetPhaseIndex(), row, column, data, true);
        engine::Trace::Event("testScene.spray",
                             {{"row", row}, {"column", column}, {"kind", static_cast<int>(type)}});
        return true;
    };
    // Range leaves out its upper end, as the draw from 0 to 5 for the five-entry table below
    // shows, so the added 1 lets kSprayCountMax itself come up.
    const int count = random.Range(kSprayCountMin, kSprayCountMax + 1);
    for (int i = 0; i < count; ++i) {
        const int row = random.Range(0, phase->GetCandyRowCount() + 1);
        const int column = random.Range(0, phase->GetCandyColumnCount() + 1);
        constexpr CandyType kKinds[] = {CandyType::CandyType_WidthDestroyer,
                                        CandyType::CandyType_HeightDestroyer, CandyType::CandyType_Bomb,
                                        CandyType::CandyType_Butterfly, CandyType::CandyType_Balloon};
        const CandyType kind = kKinds[random.Range(0, 5)];
        // Only a balloon gets a colour, 1 to 6; the other kinds are created with 0.
        const int colour = kind == CandyType::CandyType_Balloon ? random.Range(1, 7) : 0;
        // The first cell without a piece ends the random part, so fewer than count pieces may be
        // replaced. The fixed cells below are still tried.
        if (!replace(row, column, kind, colour)) break;
    }
    constexpr int kBalloonColours[] = {3, 1, 5, 6};
    constexpr CandyType kFixedKinds[] = {CandyType::CandyType_WidthDestroyer, CandyType::CandyType_Butterfly,
                                         CandyType::CandyType_Bomb, CandyType::CandyType_Balloon};
    const CandyType fixed = kFixedKinds[random.Range(0, 4)];
    const int fixedColour = fixed == CandyType::CandyType_Balloon ? kBalloonColours[random.Range(0, 4)] : 0;
    // Row 6, column 4 comes first, and the balloon under the next row number follows only if that
    // cell held a piece.
    if (!replace(6, 4, fixed, fixedColour)) return;
    replace(7, 4, CandyType::CandyType_Balloon, kBalloonColours[random.Range(0, 4)]);
}

// Gives the points of a spiral around start: the radius grows by 0.01 per step of 10 degrees, over
// one and a half turns. The 55 steps and the start itself make 56 points. At d = 0 the radius is
// 0, which repeats the start's x and y; at d = 540 the angle is about 720 degrees, so the last
// point lies about 0.54 above the start in y.
std::vector<engine::Vector3> IngameOnlyOneScene::Draw(engine::Vector3 start) {
    std::vector<engine::Vector3> points{start};
    for (int d = 0; d <= 540; d += 10) {
        const float a = static_cast<float>(d + 180) * 3.14f / 180.0f;
        points.push_back({start.x + static_cast<float>(d) * 0.001f * std::sin(a),
                          start.y + static_cast<float>(d) * 0.001f * std::cos(a), 0.0f});
    }
    return points;
}

// ---- The replay group ----

void IngameOnlyOneScene::OnClickReplayUI() {
    if (engine::ui::PopupList* popup = _popupListReplay.get()) {
        // The list is read afresh on each press, so recordings saved since Awake show up.
        popup->Clear();
        for (const std::string& name : IngameReplayManager::GetReplayList())
            popup->AddItem(name);
    }
    GameObject* menu = _gameMenuObjects.get();
    if (!menu) return;
    // The menu and the replay group take turns, and the menu's state decides: hiding it shows the
    // group and turns replay mode on. If the "Menu" button has already hidden it, this press
    // brings the menu back and hides the group.
    menu->SetActive(!menu->activeSelf());
    const bool replayShown = !menu->activeSelf();
    if (GameObject* group = _trmReplay.get()) group->SetActive(replayShown);
    IngameReplayManager::GetInstance()->SetReplayPlaying(replayShown);
    // The key routine runs while the replay group shows, once.
    if (_replayKeys.IsRunning()) StopCoroutine(_replayKeys);
    _replayKeys = {};
    if (replayShown) _replayKeys = StartCoroutine(ReplayKeyRoutine());
}

engine::Routine IngameOnlyOneScene::ReplayKeyRoutine() {
    using engine::ui::Input;
    using engine::ui::Key;
    while (true) {
        co_await engine::WaitFrame{};
        const bool back = Input::GetKey(Key::Keypad4);
        const bool forward = Input::GetKey(Key::Keypad6);
        if (!back && !forward) continue;
        // The keys act while held and the time stays within the recording. With both held the two
        // steps cancel, except at the start, where the step back is cut off and the step forward
        // still counts.
        if (back) _curReplayTime = std::max(_startReplayTime, _curReplayTime - engine::Time::deltaTime());
        if (forward) _curReplayTime = std::min(_maxReplayTime, _curReplayTime + engine::Time::deltaTime());
        // No snapshot is chosen here; that is left to OnReplayTime, the slider's change handler.
        if (engine::ui::Slider* slider = _sliderReplay.get()) slider->SetValue(SliderForTime(_curReplayTime));
    }
}

void IngameOnlyOneScene::OnReplayChange() {
    const engine::ui::PopupList* list = _popupListReplay.get();
    if (!list || list->value().empty()) return;
    IngameReplayManager* replay = IngameReplayManager::GetInstance();
    // Replay mode is switched on before the file is opened; with no list or an empty choice
    // neither happens.
    replay->SetReplayPlaying(true);
    replay->FileOpen(list->value());
}

void IngameOnlyOneScene::OnToggleReplaySave(bool on) {
    IngameReplayManager::GetInstance()->SetSaveingReplayState(on);
}

// The inverse of the sum in OnReplayTime: with a recording from 10 to 30, time 15 gives 0.25, and
// 0.25 leads back to 15. A recording with no length, such as a single snapshot or none, gives 0
// instead of dividing by zero.
float IngameOnlyOneScene::SliderForTime(float time) const {
    const float range = _maxReplayTime - _startReplayTime;
    return range > 0.0f ? (time - _startReplayTime) / range : 0.0f;
}

void IngameOnlyOneScene::OnReplayTime(float value) {
    _curReplayTime = _startReplayTime + value * (_maxReplayTime - _startReplayTime);
    // While a step is being followed the snapshot has already been chosen, so only the time is
    // updated.
    if (_followingStep) return;
    IngameReplayManager::GetInstance()->SelectReplayTime(_curReplayTime);
}

void IngameOnlyOneScene::SeekReplayTime(float time) {
    IngameReplayManager::GetInstance()->SelectReplayTime(time);
    FollowSlider(time);
}

void IngameOnlyOneScene::FollowSlider(float time) {
    // A step shows its own snapshot: the slider follows without choosing again by a time that
    // the division may have rounded below the snapshot's own.
    _followingStep = true;
    if (engine::ui::Slider* slider = _sliderReplay.get()) slider->SetValue(SliderForTime(time));
    _followingStep = false;
    // Written last, because OnReplayTime may just have stored a time worked out from the slider,
    // and the exact one has to win.
    _curReplayTime = time;
}

void IngameOnlyOneScene::OnClickReplayNext() {
    IngameReplayManager* replay = IngameReplayManager::GetInstance();
    replay->NextReplayIndex(true);
    // Read after the step, so the slider moves to the time of the snapshot now showing.
    FollowSlider(replay->GetCurTime());
}

void IngameOnlyOneScene::OnClickReplayBack() {
    IngameReplayManager* replay = IngameReplayManager::GetInstance();
    replay->BackReplayIndex(true);
    FollowSlider(replay->GetCurTime());
}

void IngameOnlyOneScene::OnReplayStart() {
    // A held handle stops the play-through, even one that has reached its end.
    if (_replayHeld) {
        if (_replayCoroutine.IsRunning()) StopCoroutine(_replayCoroutine);
        _replayCoroutine = {};
        _replayHeld = false;
        return;
    }
    // Play begins at the start of the recording, wherever the slider stood. The routine does not
    // clear _replayHeld when it finishes, so after a full run one press lets go and the next one
    // plays again.
    _curReplayTime = _startReplayTime;
    _replayHeld = true;
    _replayCoroutine = StartCoroutine(ReplayPlayRoutine());
}

engine::Routine IngameOnlyOneScene::ReplayPlayRoutine() {
    while (_curReplayTime < _maxReplayTime) {
        // Clamped so that the last step lands exactly on the maximum, which ends the loop. If
        // start and maximum are equal the loop is not entered at all.
        _curReplayTime = std::min(_maxReplayTime, _curReplayTime + engine::Time::deltaTime());
        if (engine::ui::Slider* slider = _sliderReplay.get()) slider->SetValue(SliderForTime(_curReplayTime));
        co_await engine::WaitFrame{};
    }
}

void IngameOnlyOneScene::StartReplayState() {
    const std::vector<ReplayDataGroup>& read = IngameReplayManager::GetInstance()->GetReadData();
    // The groups are taken to be in order of time: the first gives the start and the last the end.
    // With nothing read both are 0, so the slider stays at 0 and the play routine ends at once.
    _startReplayTime = read.empty() ? 0.0f : read.front()._time;
    _maxReplayTime = read.empty() ? 0.0f : read.back()._time;
    _curReplayTime = 0.0f;
    if (engine::ui::Slider* slider = _sliderReplay.get()) slider->SetValue(0.0f);
}
