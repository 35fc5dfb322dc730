/*
 * Checks whether decoration content has to be downloaded, offers it in a popup and carries the
 * download out. Control passes through two routines: the check fetches and measures the list, then
 * gives the popup a callback that starts the download routine on the manager. The download routine
 * moves in strict steps, each waiting for a flag that a callback raises: setting data, bundle
 * manager, bundles, then the list swap. The caller's completion is parked in a member between the
 * two routines and runs at the very end of a successful download. Callbacks that need the manager
 * hold a Ref and test it, because the manager may be gone when they arrive.
 */
#include "deco/DecorationPatchSystemManager.h"

#include <cstdio>

#include "app/AppManager.h"
#include "content/AssetBundleManager.h"
#include "content/BackgroundDownLoadManager.h"
#include "content/PatchSettingFile.h"
#include "content/PatchSystemManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/StageDataManager.h"
#include "deco/DecoParts.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "social/ChampionsLeagueData.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapSetting.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::PartOf;

// ---- The manager ----

DecorationPatchSystemManager* DecorationPatchSystemManager::GetInstance() {
    // The main patch manager exists first, so that the lists object below never takes its place.
    PatchSystemManager::GetInstance();
    // A stored manager that is not in this world's scenes (one an earlier world of the process
    // left behind after a timed-out list) is not this world's.
    if (instance && !engine::World::Current().FindObjectOfType<DecorationPatchSystemManager>()) instance = {};
    return cSingletonDestroyObject<DecorationPatchSystemManager>::GetInstance();
}

void DecorationPatchSystemManager::Awake() {
    cSingletonDestroyObject<DecorationPatchSystemManager>::Awake();
    PatchSystemManager::GetInstance();
    // A repeated Awake keeps the lists it already has. They sit on a child object, apart from the
    // main patch manager fetched above.
    if (!_lists) {
        GameObject* child = GameObject::Create("DecorationPatchLists", gameObject());
        _lists = engine::Ref<PatchSystemManager>(child->AddComponent<PatchSystemManager>());
    }
}

// The check itself does not call completion; it stores it for the end of DownloadRoutine. A caller
// therefore can't wait for it to learn that the list failed or that there was nothing to download.
engine::Routine DecorationPatchSystemManager::OnCheckShowPatchPopup(std::function<void()> completion) {
    _settingFileDownload = false;
    _listOk = false;
    PatchSystemManager* lists = _lists.get();
    AppManager* app = AppManager::PeekInstance();
    if (!lists || !app) co_return;
    // No separator is added between the base address and the platform name, while one is added
    // before the file name.
    const std::string url = app->GetAssetBundleUrl() + AssetBundles::Utility::GetPlatformForAssetBundles() +
                            "/" + lists->_jsonFileName;
    lists->LoadCurrentPatchFile();
    engine::Trace::Event("deco.patch", {{"what", "list"}});
    const engine::Ref<DecorationPatchSystemManager> self(this);
    // A named callback, not a lambda temporary inside the co_await: gcc 12 destroys such a
    // temporary twice, which released this manager's life token one time too many.
    std::function<void()> onList = [self] {
        if (DecorationPatchSystemManager* manager = self.get()) manager->_listOk = true;
    };
    // The await ends for a failed fetch as well as a good one, so success is read from _listOk,
    // which was cleared at the start and which the callback alone sets.
    co_await lists->DownLoadPatchFile(url, _decorationFileName, std::move(onList));
    // A list that did not come ends the check: the restart popup is up, nothing is offered.
    if (!_listOk) {
        engine::Trace::Event("deco.patch", {{"what", "listFailed"}});
        co_return;
    }
    _successCallback = std::move(completion);
    const int64_t size = GetPatchSize();
    engine::Trace::Event("deco.patch", {{"what", "size"}, {"bytes", size}});
    if (size <= 0) co_return;
    UIManager* views = UIManager::PeekInstance();
    if (!views) co_return;
    // The panel is shown before it is looked up and filled, so SetData works on the popup that is
    // on screen.
    views->ShowPanel(UI_VIEW::DecorationUpdatePopup);
    if (auto* popup = views->GetpnlView<DecorationUpdatePopup>(UI_VIEW::DecorationUpdatePopup))
        popup->SetData(size, [self] {
            if (DecorationPatchSystemManager* manager = self.get()) manager->StartPatch();
        });
}

// The fallback of 1 exists to pass the check's "size <= 0" test. With no files to fetch but
// differing versions the popup is still offered, and SizeText turns that single byte into "0.1".
int64_t DecorationPatchSystemManager::GetPatchSize() const {
    const PatchSystemManager* lists = _lists.get();
    if (!lists) return 0;
    const int64_t size = lists->GetPatchFileSave();
    if (size > 0) return size;
    return lists->_version != lists->_newVersion ? 1 : 0;
}

void DecorationPatchSystemManager::StartPatch() {
    StartCoroutine(DownloadRoutine());
}

// A missing fetched file counts as success, so calling this again after a completed swap is
// harmless. The new list is written before the fetched copy is removed, so a false result can also
// mean that just the removal failed.
bool DecorationPatchSystemManager::RenamePatchFile() {
    const std::filesystem::path folder = PatchSystemManager::GetPatchFilePath();
    const std::filesystem::path fetched = folder / _decorationFileName;
    const PatchSystemManager* lists = _lists.get();
    const std::string newName = lists ? lists->_newJsonFileName : std::string("newPatchFile.data");
    if (!engine::io::Exists(fetched)) return true;
    const auto bytes = engine::io::ReadFile(fetched);
    // Written atomically over the old list, then the fetched copy goes.
    if (!bytes || !PatchSystemManager::SaveBytes(newName, *bytes)) return false;
    std::error_code error;
    std::filesystem::remove(fetched, error);
    return !error;
}

engine::Routine DecorationPatchSystemManager::DownloadRoutine() {
    engine::Trace::Event("deco.patch", {{"what", "start"}});
    // The member keeps its value from an earlier run. Left true, it would let the wait below pass
    // at once, before the new setting text is parsed.
    _settingFileDownload = false;
    PatchSettingFile* file = PatchSettingFile::CreateObject();
    const engine::Ref<DecorationPatchSystemManager> self(this);
    file->StartSettingDown([self](const std::string& text) {
        DecorationPatchSystemManager* manager = self.get();
        if (!manager) return;
        // The text is parsed before the flag goes up, so the bundle manager further down starts
        // with the new setting data already taken in.
        ResourceLoaderManager::GetInstance()->DownLoadSettingDataParse(text);
        manager->_settingFileDownload = true;
    });
    while (!_settingFileDownload)
        co_await engine::WaitFrame();
    bool ready = false;
    AppManager* app = AppManager::PeekInstance();
    ResourceLoaderManager::GetInstance()->InitAssetbundleManager(
        app ? app->GetAssetBundleUrl() : std::string(), [&ready] { ready = true; });
    // Unlike the other waits, this one yields at least one frame, even when the bundle manager
    // reports ready during the call itself.
    do {
        co_await engine::WaitFrame();
    } while (!ready);
    if (UIManager* views = UIManager::PeekInstance()) views->ShowPanel(UI_VIEW::AssetBundleProcessPopup);
    co_await engine::WaitSeconds(0.5f);
    bool finished = false;
    bool success = false;
    BackgroundDownLoadManager::GetInstance()->StartDownLoad([&finished, &success](bool ok) {
        finished = true;
        success = ok;
    });
    while (!finished)
        co_await engine::WaitFrame();
    engine::Trace::Event("deco.patch", {{"what", "bundles"}, {"ok", success}});
    // A failed download leaves _successCallback stored and uncalled. The next check replaces it as
    // soon as its own list has arrived.
    if (!success) co_return;
    // Only a complete download makes the fetched list the device's own, so a failed one is offered again.
    if (!RenamePatchFile()) {
        engine::Log::Error("decoration download: the fetched patch list could not be kept");
        co_return;
    }
    PatchSystemManager::GetInstance()->SaveAllStageDownload();
    if (WorldMapSetting* setting = WorldMapSetting::LoadGlobal()) {
        // Without stage data the highest chapter is passed as 0, and without league data the
        // league counts as closed.
        const StageDataManager* stages = StageDataManager::PeekInstance();
        const ChampionsLeagueData* league = LocalData::championsData.get();
        setting->SetCurrentChapterList(stages ? stages->GetMaxChapter() : 0,
                                       league && league->IsOpenChampionsLeague());
    }
    engine::Trace::Event("deco.patch", {{"what", "done"}});
    // The member is emptied before the call, so the callback runs once at most, and a check it
    // starts can store a new callback without having it wiped here.
    if (std::function<void()> done = std::exchange(_successCallback, nullptr)) done();
}

// ---- The update popup (view 70) ----

GameObject* DecorationUpdatePopup::BuildTemplate(GameObject* parent) {
    // The child names given here are looked up again by AutoSetting, Show and SetData. Those
    // lookups are null-tested, so a renamed child would simply stay unbound or empty without an
    // error. The button text hangs under the button, hence the path "btnDownload/lblBtnOk" in
    // Show.
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<DecorationUpdatePopup>();
    popup_template::AddFrame(root, 560, 560)->AddComponent<PopupFrame>();
    GameObject::Create("spinePos", root)->SetLocalPosition({0.0f, 100.0f, 0.0f});
    popup_template::AddLabel(root, "lblText", Vector3(0.0f, -60.0f, 0.0f), 460, 100, 26);
    eui::Button* ok =
        popup_template::AddButton(root, "btnDownload", Vector3(0.0f, -200.0f, 0.0f), 240, 90, nullptr);
    popup_template::AddTweLabel(ok->gameObject(), "lblBtnOk", Vector3::Zero(), 200, 60, 30);
    popup_template::AddButton(root, "btnClose", Vector3(240.0f, 240.0f, 0.0f), 70, 70, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

std::string DecorationUpdatePopup::SizeText(int64_t bytes) {
    // The integer division drops the odd bytes first: 5000000 bytes give 4882 kilobytes, then
    // 4.77, shown as "4.8". 50000 bytes give 48 kilobytes, or 0.047, which is raised to "0.1".
    double megabytes = static_cast<double>(bytes / 1024) * 0.0009765625;
    if (megabytes < 0.1) megabytes = 0.1;
    // The largest int64_t gives 13 digits before the point, so 15 characters and the terminator
    // fit easily.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", megabytes);
    return text;
}

void DecorationUpdatePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::DecorationUpdatePopup;
    BindButton(this, "btnDownload", &DecorationUpdatePopup::OnClickOk);
    BindButton(this, "btnClose", &DecorationUpdatePopup::OnClickCancel);
    if (auto* frame = PartOf<PopupFrame>(gameObject(), "frame"))
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
}

void DecorationUpdatePopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    GameObject* root = gameObject();
    if (auto* frame = PartOf<PopupFrame>(root, "frame")) frame->SetEffect();
    if (auto* label = PartOf<TweLabel>(root, "btnDownload/lblBtnOk"))
        label->SetString(LocalizedString::GetString("6819"));
    // The picture is loaded once per opening. Hide destroys it and clears the reference, so the
    // next Show loads it afresh and plays the start animation again.
    if (!_spineObj)
        if (GameObject* anchor = root->Find("spinePos"))
            if (GameObject* picture =
                    ResourceLoaderManager::GetInstance()->LoadSpineObject("popup_notice", anchor)) {
                _spineObj = engine::Ref<GameObject>(picture);
                // One above the panel's own order puts the picture in front of it: 21 on a panel
                // at 20, or 1 when there is no panel.
                RenderQueueModifier::SetSortingOrder(picture, (rootPanel ? rootPanel->sortingOrder : 0) + 1);
                if (auto* skeleton = picture->GetComponent<engine::anim::SkeletonAnimation>();
                    skeleton && skeleton->HasAnimation("update_start")) {
                    // The start animation plays once, and the idle one is queued behind it on the
                    // same track to loop.
                    skeleton->state().SetAnimation(0, "update_start", false);
                    skeleton->state().AddAnimation(0, "update_idle", true, 0.0f);
                }
            }
    engine::Trace::Event("view.open", {{"view", static_cast<int>(viewType)}, {"name", UiViewName(viewType)}});
}

void DecorationUpdatePopup::SetData(int64_t size, std::function<void()> callback) {
    _okCallback = std::move(callback);
    std::string text = LocalizedString::GetString("6818");
    const std::string shown = SizeText(size);
    // The size replaces the first "{0}", which is 3 characters long. A text without the mark gets
    // the size appended after a space, so the number is shown either way.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, shown);
    else
        text += " " + shown;
    if (auto* label = PartOf<eui::Label>(gameObject(), "lblText")) label->SetText(text);
    engine::Trace::Event("deco.patch", {{"what", "offer"}, {"bytes", size}, {"megabytes", shown}});
}

void DecorationUpdatePopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The callback is copied before the popup is hidden, so the call at the end does not depend on
    // what hiding does to this object.
    std::function<void()> ok = _okCallback;
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::DecorationUpdatePopup);
    if (ok) ok();
}

void DecorationUpdatePopup::OnClickCancel() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::DecorationUpdatePopup);
}

void DecorationUpdatePopup::Hide() {
    if (auto* frame = PartOf<PopupFrame>(gameObject(), "frame")) frame->Hide();
    UIPnlView::Hide();
    if (GameObject* picture = _spineObj.get()) engine::Destroy(picture);
    _spineObj = {};
}
