/*
 * Runs the lobby's decoration icon and the change from the lobby to the decoration map. Build
 * makes the objects, AutoSetting finds them by name and wires the press, and SetEventInfos decides
 * what is shown. A press goes either straight to CheckAssetBundle or first through a server
 * request whose reply arrives in DecoDataCallback; CheckAssetBundle then enters the map or offers
 * the download. GoDecorationMap runs OnShown at the curtain's first completed step and OnGone at
 * its second, and the curtain's reference is the state they share.
 */
#include "deco/DecorationIcon.h"

#include "app/AppManager.h"
#include "app/LoadingSceneFading.h"
#include "app/SceneManager.h"
#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "deco/DecoNotiData.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationMapScene.h"
#include "deco/DecorationPatchSystemManager.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

// Works from the fixed offsets and not from the current positions, so repeated calls do not add
// up. A shift of (10, -20) puts the picture at (130, -720) and the arrow at (205, -720). The dot
// needs no move of its own because it is a child of the picture.
void DecorationIcon::PlaceCorner(GameObject* icon, Vector3 shift) {
    if (!icon) return;
    const Vector3 at = Vector3{kArtOffsetX, kArtOffsetY, 0.0f} + shift;
    if (auto* area = icon->GetComponent<eui::BoxCollider>()) area->center = {at.x, at.y};
    if (GameObject* art = icon->Find("icon")) art->SetLocalPosition(at);
    if (GameObject* arrow = icon->Find("imgArrow")) arrow->SetLocalPosition(at + Vector3(75.0f, 0.0f, 0.0f));
}

GameObject* DecorationIcon::Build(GameObject* parent) {
    // The column keeps the icon at its top (y 0); its picture and touch area stand apart from the
    // column's other icons, in the lower corner beside the head-stage button.
    const Vector3 at{kArtOffsetX, kArtOffsetY, 0.0f};
    GameObject* icon = GameObject::Create(kObjectName, parent);
    auto* area = icon->AddComponent<eui::BoxCollider>();
    area->autoFromWidget = false;
    area->center = {at.x, at.y};
    area->size = {120.0f, 120.0f};
    icon->AddComponent<eui::Button>();
    GameObject* art = GameObject::Create("icon", icon);
    art->SetLocalPosition(at);
    popup_template::AddSprite(art, "imgIcon", Vector3::Zero(), 110, 110, 2)->spriteName = "lobby_deco";
    popup_template::AddSprite(art, "imgNoti", Vector3(40.0f, 40.0f, 0.0f), 26, 26, 4)->spriteName =
        "icon_noti";
    popup_template::AddSprite(icon, "imgArrow", at + Vector3(75.0f, 0.0f, 0.0f), 40, 40, 4)->spriteName =
        "icon_arrow";
    icon->AddComponent<DecorationIcon>();
    return icon;
}

void DecorationIcon::AutoSetting() {
    GameObject* icon = gameObject();
    btnDecoMap = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    // The path must match the names Build gives; a missing child leaves its reference empty, and
    // SetEventInfos then skips it.
    if (GameObject* noti = icon->Find("icon/imgNoti"))
        spriteNoti = engine::Ref<eui::Sprite>(noti->GetComponent<eui::Sprite>());
    if (GameObject* arrow = icon->Find("imgArrow"))
        spriteArrow = engine::Ref<eui::Sprite>(arrow->GetComponent<eui::Sprite>());
    if (eui::Button* button = btnDecoMap.get()) {
        const engine::Ref<DecorationIcon> self(this);
        // Clearing first keeps a second call from making one press run OnClickButton twice.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (DecorationIcon* icon = self.get()) icon->OnClickButton();
        });
    }
}

bool DecorationIcon::SetEventInfos() {
    if (!LocalData::GetButtonConfigEventValue(ButtonConfigEventName(ButtonConfigEvent::BTN_DECO))) {
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    const DecorationData* data = LocalData::decorationData.get();
    // Missing data counts as a tutorial not yet done, so the arrow shows.
    if (eui::Sprite* arrow = spriteArrow.get()) arrow->gameObject()->SetActive(!(data && data->IsTutorial()));
    if (eui::Sprite* noti = spriteNoti.get())
        noti->gameObject()->SetActive(LocalData::_decoNotiData && LocalData::_decoNotiData->IsDecoNotiData());
    const AppManager* app = AppManager::PeekInstance();
    // The kept reference stops each refresh from starting another effect; low-quality devices get
    // none.
    if (!(app && app->IsLowQualityDevice()) && !_effectDecoIcon)
        if (GameObject* art = gameObject()->Find("icon"))
            if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                    EffectType::fx_DecoIcon_ToVillage, art, Vector3::Zero(), "", 0, false))
                _effectDecoIcon = engine::Ref<GameObject>(effect->gameObject());
    return true;
}

void DecorationIcon::OnClickButton() {
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    DecorationData* data = LocalData::decorationData.get();
    if (!data) return;
    // The request is skipped just when a reply has been applied and the tutorial is done;
    // otherwise the server is asked again.
    if (data->IsDecoDataLoad() && data->IsTutorial()) {
        CheckAssetBundle();
        return;
    }
    // Saved before the request because DecoDataCallback sets the data's own flag to true, and it
    // needs the earlier value to decide whether to play the tutorial.
    isTutorial = data->IsTutorial();
    engine::Trace::Event("deco.tutorial", {{"what", "request"}, {"init", 0}});
    const engine::Ref<DecorationIcon> self(this);
    NetworkConnector::GetInstance()->SendGetDecorationInfo(
        0, [self](const std::string& name, const std::string& reply) {
            if (DecorationIcon* icon = self.get()) icon->DecoDataCallback(name, reply);
        });
}

void DecorationIcon::DecoDataCallback(const std::string& packetName, const std::string&) {
    if (packetName != "ToC_GET_DECO") return;
    DecorationData* data = LocalData::decorationData.get();
    if (!data) return;
    // With isTutorial false the tutorial plays and plate "g0" is emptied for it; with true, as
    // when the data was merely not loaded yet, the plate stays as it is. The data's flag is then
    // set in both cases, so a later press can skip the request.
    data->IsPlayTutorial(!isTutorial);
    data->IsTutorial(true);
    if (data->IsPlayTutorial()) data->SetTutorialDataSetting();
    engine::Trace::Event("deco.tutorial", {{"what", "reply"}, {"play", data->IsPlayTutorial()}});
    CheckAssetBundle();
}

void DecorationIcon::CheckAssetBundle() {
    const PatchSystemManager* patches = PatchSystemManager::GetInstance();
    const DecorationData* data = LocalData::decorationData.get();
    // One of the two is enough: everything downloaded, or the content of the held decorations
    // present. Otherwise the popup coroutine starts and the map is not entered from here.
    if ((patches && patches->IsAllStageDownload()) || (data && data->IsAssetBundleCheckByHoldData())) {
        DecorationEntry::GoDecorationMap();
        return;
    }
    engine::Trace::Event("deco.patch", {{"what", "check"}, {"from", "icon"}});
    StartCoroutine(DecorationPatchSystemManager::GetInstance()->OnCheckShowPatchPopup(nullptr));
}

// ---- The lobby's change to the map ----

namespace DecorationEntry {

namespace {

engine::Ref<LoadingSceneFading>& Curtain() {
    static engine::Ref<LoadingSceneFading> curtain;
    return curtain;
}

void OnShown() {
    // Null when GoDecorationMap could not make a curtain and calls this directly, hence the checks
    // on it here.
    LoadingSceneFading* curtain = Curtain().get();
    if (curtain) curtain->OnCompleteLoadingStep1.Clear();
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->SetVisible(false);
    UIManager* views = UIManager::GetInstance();
    UIPnlView::VIEW_OPTIONS options;
    options.isBackDimmedArea = false;
    views->ShowPanel(UI_VIEW::DecorationMapScene, options);
    if (WorldMapScroll* world = WorldMapScroll::instance()) world->gameObject()->SetActive(false);
    DecorationMap* map = DecorationMap::instance();
    // A map left from an earlier visit is used again; when none can be made, the view still opens
    // without it.
    if (!map)
        if (GameObject* object = SceneManager::LoadObject(DecorationMap::kTemplateName)) {
            object->SetName(DecorationMap::kTemplateName);
            map = object->GetComponent<DecorationMap>();
        }
    if (map) {
        map->SetVisible(true);
        map->SetDataSetting();
    }
    if (LocalData::decorationData && LocalData::decorationData->IsPlayTutorial()) {
        UIPnlView::VIEW_OPTIONS none;
        none.isShowAnimation = false;
        none.isHideAnimation = false;
        none.isBackDimmedArea = false;
        views->ShowPanel(UI_VIEW::DecorationTutorialPopup, none);
    }
    engine::Trace::Event("deco.shop", {{"what", "enter"},
                                       {"tutorial", LocalData::decorationData &&
                                                        LocalData::decorationData->IsPlayTutorial()}});
    if (curtain) curtain->BeginFade(-1);
}

void OnGone() {
    if (LoadingSceneFading* curtain = Curtain().get()) engine::Destroy(curtain->gameObject());
    // Emptying the slot lets GoDecorationMap run again; until then it returns at once.
    Curtain() = {};
}

}  // namespace

void GoDecorationMap() {
    // A curtain still in the slot means a change is under way, so a second press cannot start
    // another.
    if (Curtain()) return;
    GameObject* object = SceneManager::LoadObject(LoadingSceneFading::kTemplateName);
    LoadingSceneFading* curtain = object ? object->GetComponent<LoadingSceneFading>() : nullptr;
    if (!curtain) {
        if (object) engine::Destroy(object);
        OnShown();
        return;
    }
    Curtain() = engine::Ref<LoadingSceneFading>(curtain);
    curtain->SetLoadingType(LoadingType::Normal, true);
    curtain->BeginFade(1);
    curtain->OnCompleteLoadingStep1.Clear();
    curtain->OnCompleteLoadingStep2.Clear();
    curtain->OnCompleteLoadingStep1.Add([] { OnShown(); });
    curtain->OnCompleteLoadingStep2.Add([] { OnGone(); });
}

}  // namespace DecorationEntry
