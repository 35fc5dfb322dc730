/*
 * Keeps the scene's views as a stack of view types beside a map from type to built view. ShowPanel
 * finds or builds a view, pushes its type and shows it, or queues it while some view is still in
 * its show or hide action; the completion calls then release the queue one view at a time.
 * HidePanel takes away only the top view. Every scene load rebinds the root and camera and empties
 * these lists before filling them again. The backdrop and the back key read the stack to learn
 * what lies on top and below.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/SceneManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "ui/AnchorPoints.h"
#include "ui/LayoutWidgets.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIDimmedArea.h"
#include "ui/UISetting.h"
#include "ui/UISliderPopup.h"
#include "ui/ViewTemplates.h"

using engine::GameObject;
using engine::Ref;
using Side = engine::ui::Anchor::Side;

namespace {

// Created on first use and independent of any manager, so rules can be registered before one
// exists and stay when it is replaced.
std::map<UI_VIEW, UIManager::BackKeyRule>& BackKeyRules() {
    static std::map<UI_VIEW, UIManager::BackKeyRule> rules;
    return rules;
}

// Runs a view's registered back-key rule; nullopt when there is none.
std::optional<bool> RunRule(UI_VIEW view, UIManager& manager, UIPnlView* top) {
    auto& rules = BackKeyRules();
    auto it = rules.find(view);
    // No rule gives nullopt, which callers can tell apart from a rule that ran and returned false.
    if (it == rules.end() || !it->second) return std::nullopt;
    return it->second(manager, top);
}

bool IsBottomSide(Side side) {
    return side == Side::BottomLeft || side == Side::Bottom || side == Side::BottomRight;
}
bool IsTopSide(Side side) {
    return side == Side::TopLeft || side == Side::Top || side == Side::TopRight;
}
bool IsLeftSide(Side side) {
    return side == Side::BottomLeft || side == Side::Left || side == Side::TopLeft;
}
bool IsRightSide(Side side) {
    return side == Side::TopRight || side == Side::Right || side == Side::BottomRight;
}
bool IsSide(Side side) {
    // Guards against values cast from outside the enum; position functions then fall back to a
    // fixed or unchanged result.
    const int v = static_cast<int>(side);
    return v >= 0 && v <= 8;
}

}  // namespace

void UIManager::SetBackKeyRule(UI_VIEW view, BackKeyRule rule) {
    // An empty rule removes the entry.
    if (rule)
        BackKeyRules()[view] = std::move(rule);
    else
        BackKeyRules().erase(view);
}

std::function<int()>& UIManager::connectStepProvider() {
    // Handed out by reference so that a caller can assign it. While it is empty the back key skips
    // the connect step test.
    static std::function<int()> provider;
    return provider;
}

// ---- Life ----

void UIManager::Awake() {
    cSingletonObject<UIManager>::Awake();
    // A second manager stops here, before it touches the root or the camera.
    if (instance.get() != this) return;
    InitValues();
}

void UIManager::Start() {
    // Handles the scene that is already loaded; the listener below handles the later ones.
    InitSceneLoaded();
    engine::World& world = engine::World::Current();
    // Drops an earlier subscription to the same world, else one scene load would run the setup
    // twice.
    if (_subscribedWorld == &world && _sceneLoadedId) world.sceneLoaded.Remove(_sceneLoadedId);
    _subscribedWorld = &world;
    // The listener holds a Ref and tests it, so it does nothing once the manager is gone.
    _sceneLoadedId = world.sceneLoaded.Add([ref = Ref<UIManager>(this)](engine::Scene&) {
        if (UIManager* self = ref.get()) self->InitSceneLoaded();
    });
}

void UIManager::OnDestroy() {
    // The stored pointer is compared with the current world before it is used, since the world it
    // points to may already have been destroyed.
    if (_subscribedWorld && engine::World::CurrentOrNull() == _subscribedWorld && _sceneLoadedId)
        _subscribedWorld->sceneLoaded.Remove(_sceneLoadedId);
    _sceneLoadedId = 0;
    _subscribedWorld = nullptr;
}

void UIManager::Update() {
    UpdateAndoirdBackKey();
}

void UIManager::InitValues() {
    defaultPanelViewOptions = VIEW_OPTIONS{true, true, false, true, false};
    InitRootAndCamera();
}

void UIManager::ResetForScene() {
    backButtonLock = false;
    // Both references are emptied first, because InitRootAndCamera fills only empty ones and would
    // otherwise keep those of the former scene.
    uiRoot = {};
    uiCamObj = {};
    InitRootAndCamera();
}

void UIManager::InitSceneLoaded() {
    ResetForScene();
    InitScene();
}

void UIManager::InitRootAndCamera() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    if (!uiRoot) {
        // An existing root is taken over, and gets a UIRoot if it lacks one, before a new object
        // is created.
        GameObject* rootObject = world->FindObject("UI Root");
        if (!rootObject) {
            rootObject = GameObject::Create("UI Root");
            rootObject->AddComponent<engine::ui::UIRoot>();
        }
        engine::ui::UIRoot* root = rootObject->GetComponent<engine::ui::UIRoot>();
        if (!root) root = rootObject->AddComponent<engine::ui::UIRoot>();
        uiRoot = Ref<engine::ui::UIRoot>(root);
    }
    // Views and overlays are built under this object, so without it they can't be loaded.
    if (!uiCamObj && uiRoot) {
        GameObject* rootObject = uiRoot->gameObject();
        GameObject* camera = rootObject->Find("Camera");
        if (!camera) camera = GameObject::Create("Camera", rootObject);
        uiCamObj = Ref<GameObject>(camera);
    }
}

void UIManager::InitScene() {
    LoadAnchorPoints();
    // The stack, the map and both action lists go together: a leftover entry in the action list
    // would hold back every later ShowPanel.
    _viewStack.clear();
    _pnlViewDic.clear();
    _actionPnlViewList.clear();
    _waitShowViewList.clear();
    showDimmedAreaCount = 0.0f;
    // No view asks for the backdrop any more: one left up (a popup whose hide the emptied stack
    // cut short) goes too, else it would cover the screen and take its touches for good.
    onBackDimmedArea = false;
    if (UIDimmedArea* area = dimmedArea.get()) {
        area->gameObject()->SetActive(false);
        area->SetAlphaValue(0.0f, true);
    }
    if (GameObject* camera = uiCamObj.get()) {
        // Views already placed under the camera are adopted: scene views are shown and pushed on
        // the stack, others are hidden but kept in the map for later use.
        for (UIPnlView* view : camera->GetComponentsInChildren<UIPnlView>(true)) {
            if (view->viewType == UI_VIEW::None) continue;
            if (IsInitPanel(view)) {
                view->gameObject()->SetActive(true);
                view->Init();
                topPanelDepth = view->GetHighDepth();
                _viewStack.push_back(view->viewType);
            } else {
                view->gameObject()->SetActive(false);
            }
            // The first view of a type wins; a second one of the same type is not registered.
            _pnlViewDic.try_emplace(view->viewType, Ref<UIPnlView>(view));
        }
    }
    // Only when the scene brought no scene view of its own.
    if (_viewStack.empty()) LoadInitView();
    InitLoadingProgress();
    InitDimmedArea();
    InitSyncProgress();
    InitSliderPopup();
}

void UIManager::LoadInitView() {
    switch (SceneManager::GetInstance()->loadingScene()) {
        case SceneManager::SceneName::Lobby: {
            // A copy is changed, so the shared defaults keep their backdrop setting for later
            // views.
            VIEW_OPTIONS options = defaultPanelViewOptions;
            options.isBackDimmedArea = false;
            ShowPanel(UI_VIEW::LobbyScene, options);
            break;
        }
        case SceneManager::SceneName::Connect:
            ShowPanel(UI_VIEW::ConnectScene, defaultPanelViewOptions);
            break;
        case SceneManager::SceneName::InGame:
            break;
    }
}

GameObject* UIManager::TakeOrBuild(const char* childName, const char* templateName, const char* objectName) {
    GameObject* camera = uiCamObj.get();
    if (!camera) return nullptr;
    // A child of that name is reused; a null childName asks for a new object each time. The new
    // object gets objectName, which lets a later call with the same childName find it.
    if (childName)
        if (GameObject* child = camera->Find(childName)) return child;
    GameObject* object = ViewTemplates::Build(templateName, camera);
    if (object) object->SetName(objectName);
    return object;
}

// ---- Views ----

UIPnlView* UIManager::GetpnlView(UI_VIEW view) {
    auto it = _pnlViewDic.find(view);
    if (it != _pnlViewDic.end()) {
        if (UIPnlView* cached = it->second.get()) return cached;
        // The entry of a destroyed view must go before the rebuild, because LoadUIFromPrefab uses
        // try_emplace, which would leave the dead reference in place.
        _pnlViewDic.erase(it);
    }
    return LoadUIFromPrefab(view, false);
}

namespace {

UIManager::PrefabLoader& CurrentPrefabLoader() {
    static UIManager::PrefabLoader loader;
    return loader;
}

}  // namespace

void UIManager::SetPrefabLoader(PrefabLoader loader) {
    CurrentPrefabLoader() = std::move(loader);
}

UIPnlView* UIManager::LoadUIFromPrefab(UI_VIEW view, bool active) {
    GameObject* camera = uiCamObj.get();
    if (!camera || view == UI_VIEW::None) return nullptr;
    std::string assetName = UISetting::GetAssetName(view);
    // In the connect scene a view without an asset name uses its own view name as the template
    // name.
    if (assetName.empty() && SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Connect)
        assetName = std::string(UiViewName(view));
    GameObject* object = nullptr;
    // A loader, when set, replaces the templates completely: if it returns null there is no second
    // attempt with a template.
    if (const PrefabLoader& loader = CurrentPrefabLoader())
        object = loader(view, camera);
    else if (!assetName.empty())
        object = ViewTemplates::Build(assetName, camera);
    if (!object) {
        engine::Log::Warning("no template for view '", UiViewName(view), "' (asset '", assetName, "')");
        return nullptr;
    }
    object->SetActive(active);
    UIPnlView* pnlView = object->GetComponent<UIPnlView>();
    if (!pnlView) {
        engine::Log::Warning("template '", assetName, "' of view '", UiViewName(view), "' carries no view");
        // Removed at once, so no object without a view stays under the camera.
        engine::DestroyImmediate(object);
        return nullptr;
    }
    // Set here because the stack, the map and the hide checks identify a view by this type.
    pnlView->viewType = view;
    _pnlViewDic.try_emplace(view, Ref<UIPnlView>(pnlView));
    return pnlView;
}

// The view stack is not touched: a type still on it would be built anew by the next GetpnlView.
void UIManager::DestroyPanel(UI_VIEW view) {
    auto it = _pnlViewDic.find(view);
    if (it == _pnlViewDic.end()) return;
    if (UIPnlView* pnlView = it->second.get()) engine::Destroy(pnlView->gameObject());
    _pnlViewDic.erase(it);
}

bool UIManager::IsInitPanel(const UIPnlView* view) {
    if (!view) return false;
    return view->viewType == UI_VIEW::ConnectScene || view->viewType == UI_VIEW::LobbyScene ||
           view->viewType == UI_VIEW::IngameScene;
}

UIPnlView* UIManager::ShowPanel(UI_VIEW view) {
    return ShowPanel(view, defaultPanelViewOptions);
}

UIPnlView* UIManager::ShowPanel(UI_VIEW view, const VIEW_OPTIONS& options) {
    // Null means either that the view is already on top or that it could not be built; a caller
    // that needs the view then asks GetpnlView.
    if (!_viewStack.empty() && _viewStack.back() == view) return nullptr;
    UIPnlView* pnlView = GetpnlView(view);
    if (!pnlView) return nullptr;
    // While another view's action runs, the request waits with its own options. The view is
    // returned in both cases, so a non-null result does not mean that it is visible yet.
    if (_actionPnlViewList.empty())
        ShowPanelImmediate(view, pnlView, options);
    else
        _waitShowViewList.push_back({view, Ref<UIPnlView>(pnlView), options});
    return pnlView;
}

void UIManager::ShowPanelImmediate(UI_VIEW /*view*/, UIPnlView* pnlView, const VIEW_OPTIONS& options) {
    if (!pnlView) return;
    // Pushed before Show, so that code run by Show sees this view as the top and the one it covers
    // as the previous view; OnBackDimmedArea relies on that.
    _viewStack.push_back(pnlView->viewType);
    pnlView->Show(options);
}

void UIManager::HidePanel(UI_VIEW view) {
    // A view below the top can't be hidden this way; the call is ignored.
    if (_viewStack.empty() || _viewStack.back() != view) return;
    auto it = _pnlViewDic.find(view);
    if (it == _pnlViewDic.end() || !it->second) return;
    UIPnlView* pnlView = it->second.get();
    // Gives back the view's depth and the gap, so the next view starts lower again.
    topPanelDepth -= pnlView->GetHighDepth() + DEPTH_OFFSET;
    // Popped before Hide, so that ReturnBackDimmedArea, if reached from there, sees the remaining
    // views.
    _viewStack.pop_back();
    engine::Trace::Event("ui.hide", {{"view", UiViewName(view)},
                                     {"depth", pnlView->GetRootDepth()},
                                     {"sortingOrder", pnlView->GetHighSortingOrder()}});
    pnlView->Hide();
}

void UIManager::HideAllPanels() {
    // The bottom view stays. Each round pops first, so the loop ends even if a view is no longer
    // in the map.
    while (_viewStack.size() > 1) {
        const UI_VIEW view = _viewStack.back();
        _viewStack.pop_back();
        auto it = _pnlViewDic.find(view);
        UIPnlView* pnlView = it == _pnlViewDic.end() ? nullptr : it->second.get();
        if (!pnlView) continue;
        engine::Trace::Event("ui.hide", {{"view", UiViewName(view)},
                                         {"depth", pnlView->GetRootDepth()},
                                         {"sortingOrder", pnlView->GetHighSortingOrder()}});
        pnlView->Hide();
        topPanelDepth -= pnlView->GetHighDepth() + DEPTH_OFFSET;
    }
}

void UIManager::ActionGameUI(const std::string& action) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = action.find(':', start);
        // Splits at each colon: "a:1:2" gives "a", "1" and "2". A text without a colon gives one
        // part, which only opens the view.
        parts.push_back(action.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    const auto view = UiViewFromName(parts.front());
    // An unknown view name ends the call with nothing opened.
    if (!view) return;
    UIPnlView* pnlView = ShowPanel(*view, defaultPanelViewOptions);
    if (parts.size() < 2) return;
    std::string rest;
    // The parts are joined without their colons, so "a:1:2" passes "12" to MoveTo.
    for (size_t i = 1; i < parts.size(); ++i)
        rest += parts[i];
    // ShowPanel returns null for a view already on top; it is fetched here so that the move still
    // reaches it.
    if (!pnlView) pnlView = GetpnlView(*view);
    if (pnlView) pnlView->MoveTo(rest);
}

void UIManager::AddActionPanelList(UIPnlView* view) {
    if (!view) return;
    // Each view is listed once, so a single completion call is enough to clear it.
    for (const auto& entry : _actionPnlViewList)
        if (entry.get() == view) return;
    _actionPnlViewList.emplace_back(view);
}

void UIManager::CompleteShowActionPanel(UIPnlView* view) {
    // Dead references are removed too, else a view destroyed in mid action would block the queue
    // for good.
    std::erase_if(_actionPnlViewList,
                  [view](const Ref<UIPnlView>& entry) { return !entry || entry.get() == view; });
    // Shows one waiting view and stops; the next one waits for another completion call. Waiting
    // views that were destroyed are skipped.
    while (_actionPnlViewList.empty() && !_waitShowViewList.empty()) {
        // Copied and taken off the queue before it is shown, because Show may call back into this
        // manager and change the list.
        WaitPanelItem item = _waitShowViewList.front();
        _waitShowViewList.erase(_waitShowViewList.begin());
        if (UIPnlView* waiting = item.pnlView.get()) {
            ShowPanelImmediate(item.viewType, waiting, item.options);
            break;
        }
    }
}

void UIManager::CompleteHideActionPanel(UIPnlView* view) {
    // Showing and hiding share one action list, so the end of either can release the queue.
    CompleteShowActionPanel(view);
}

bool UIManager::IsTopView(UI_VIEW view) const {
    return !_viewStack.empty() && _viewStack.back() == view;
}

bool UIManager::IsContaineViewStack(UI_VIEW view) const {
    return std::find(_viewStack.begin(), _viewStack.end(), view) != _viewStack.end();
}

UI_VIEW UIManager::GetTopViewType() const {
    return _viewStack.empty() ? UI_VIEW::None : _viewStack.back();
}

UIPnlView* UIManager::GetTopViewPanel() {
    if (_viewStack.empty()) return nullptr;
    // May build the view again if its object is gone, so the call is not a pure query.
    return GetpnlView(_viewStack.back());
}

UIPnlView* UIManager::GetPrevViewPanel() {
    if (_viewStack.size() < 2) return nullptr;
    return GetpnlView(_viewStack[_viewStack.size() - 2]);
}

// ---- Backdrop ----

void UIManager::InitDimmedArea() {
    if (dimmedArea) return;
    GameObject* object = TakeOrBuild("UIDimmedArea", "UIDimmedArea", "UIDimmedArea");
    UIDimmedArea* area = object ? object->GetComponent<UIDimmedArea>() : nullptr;
    if (!area) return;
    dimmedArea = Ref<UIDimmedArea>(area);
    object->SetActive(false);
    // Stops a fade that activation may have begun while the object was being built.
    area->SetAlphaValue(0.0f, true);
}

void UIManager::OnBackDimmedArea() {
    if (!dimmedArea) InitDimmedArea();
    UIDimmedArea* area = dimmedArea.get();
    if (!area) return;
    area->gameObject()->SetActive(true);
    // Only the first request fades in; with the backdrop already up, a further popup just moves
    // it. FadeIn also cancels a switch-off still pending from an earlier fade-out.
    if (showDimmedAreaCount == 0.0f) area->FadeIn();
    area->SetDepthOrder(topPanelDepth + 1);
    showDimmedAreaCount += 1.0f;
    // The new view is already on the stack, so the previous one is the view to be covered, and the
    // backdrop takes its sorting order.
    UIPnlView* below = GetPrevViewPanel();
    area->SetSoringOrder(below ? below->GetHighSortingOrder() : 0);
    onBackDimmedArea = true;
}

void UIManager::ReturnBackDimmedArea(bool isForceOff) {
    UIDimmedArea* area = dimmedArea.get();
    if (!area) return;
    // Fades out when forced, when at most one view remains, or when the last request is returned.
    // With two popups up the count is 2: closing one lowers it to 1 and moves the backdrop,
    // closing the other ends it.
    if (isForceOff || _viewStack.size() < 2 || showDimmedAreaCount == 1.0f) {
        onBackDimmedArea = false;
        // A backdrop that isn't visible has nothing to fade, so its alpha is cleared directly.
        if (area->gameObject()->activeInHierarchy())
            area->OffDimmedAreaWithFadeOut();
        else
            area->SetAlphaValue(0.0f, true);
        showDimmedAreaCount = 0.0f;
        return;
    }
    // Slips just under the popup that is now on top: a root depth of 50 puts the backdrop at 49.
    if (UIPnlView* top = GetTopViewPanel()) area->SetDepthOrder(top->GetRootDepth() - 1);
    UIPnlView* below = GetPrevViewPanel();
    area->SetSoringOrder(below ? below->GetHighSortingOrder() : 0);
    showDimmedAreaCount = std::max(0.0f, showDimmedAreaCount - 1.0f);
}

void UIManager::SetDimmedAreaActive(bool active) {
    // Leaves the request count alone, so this only hides or shows the layer for a while.
    if (UIDimmedArea* area = dimmedArea.get()) area->gameObject()->SetActive(active);
}

// ---- Overlays ----

void UIManager::InitLoadingProgress() {
    if (loadingProgress) return;
    GameObject* object = TakeOrBuild("UILoadingProgress", "UILoadingProgress", "UILoadingProgress");
    if (!object) return;
    object->SetActive(false);
    loadingProgress = Ref<GameObject>(object);
}

void UIManager::InitSyncProgress() {
    if (syncProgress) return;
    GameObject* object = TakeOrBuild("UISyncProgress", "UISyncProgress", "UISyncProgress");
    if (!object) return;
    object->SetActive(false);
    syncProgress = Ref<GameObject>(object);
}

void UIManager::InitSliderPopup() {
    GameObject* object = TakeOrBuild(nullptr, "UISliderPopup", "UISliderPopup");
    _sliderpopup = Ref<UISliderPopup>(object ? object->GetComponent<UISliderPopup>() : nullptr);
    if (object) object->SetActive(false);
    // Notices still waiting are dropped along with the previous popup.
    _sliderDataList.clear();
}

void UIManager::ShowLoadingProgress() {
    // Builds the overlay on demand when scene setup produced none, under a template name and an
    // object name that differ from those in InitLoadingProgress.
    if (!loadingProgress) {
        GameObject* object = TakeOrBuild(nullptr, "UIloadingProgress", "loadingProgress");
        if (!object) return;
        loadingProgress = Ref<GameObject>(object);
    }
    if (!loadingProgress->activeSelf()) loadingProgress->SetActive(true);
}

void UIManager::HideLoadingProgress() {
    if (GameObject* object = loadingProgress.get()) object->SetActive(false);
}

bool UIManager::IsLoadingProgress() const {
    const GameObject* loading = loadingProgress.get();
    const GameObject* sync = syncProgress.get();
    // Either overlay counts, and only if its parents are active as well.
    return (loading && loading->activeInHierarchy()) || (sync && sync->activeInHierarchy());
}

void UIManager::OffLoadingBackDimmed() {
    if (GameObject* object = loadingProgress.get())
        if (GameObject* dim = object->Find("textureDimmed")) dim->SetActive(false);
}

void UIManager::ShowSyncProgress() {
    if (GameObject* object = syncProgress.get()) object->SetActive(true);
}

void UIManager::HideSyncProgress() {
    if (GameObject* object = syncProgress.get()) object->SetActive(false);
}

// ---- Slider notices ----

void UIManager::OpenSliderHead() {
    if (_sliderDataList.empty()) return;
    // The notice stays at the front while it is shown; RemoveSliderPopup takes it off.
    if (UISliderPopup* slider = _sliderpopup.get()) slider->Oepn(_sliderDataList.front());
}

void UIManager::OpenSliderPopup(const std::string& message, bool isOpenNow, float duration) {
    engine::Trace::Event("ui.slider", {{"text", message}});
    SliderPopupData data{false, message, duration};
    // An urgent notice goes to the front. With A showing and B waiting, C makes the list C, A, B;
    // C opens now and A opens again once C is removed.
    if (isOpenNow)
        _sliderDataList.insert(_sliderDataList.begin(), std::move(data));
    else
        _sliderDataList.push_back(std::move(data));
    // A notice appended behind an open one waits, as the front is already marked open.
    if (!_sliderDataList.front().isOpend) OpenSliderHead();
}

void UIManager::OpenSliderPopup(int textId, bool isOpenNow, float duration) {
    OpenSliderPopup(LocalizedString::GetString(std::to_string(textId)), isOpenNow, duration);
}

void UIManager::RemoveSliderPopup() {
    if (_sliderDataList.empty()) return;
    // Takes off the front notice and moves on to the next, so it must be called once for each
    // notice that ends.
    _sliderDataList.erase(_sliderDataList.begin());
    if (!_sliderDataList.empty()) OpenSliderHead();
}

// ---- Blur layer ----

std::string UIManager::GetScreenShotTexture() {
    // Headless runs draw nothing; the screenshot is named, not taken.
    return "screenshot";
}

void UIManager::ShowBlurTexture(const std::string& texture) {
    // Built at the first use and then reused; HideBlurTexture only deactivates it.
    if (!uiBlurTexture) {
        GameObject* object = TakeOrBuild(nullptr, "UIBlurTexture", "UIBlurTexture");
        uiBlurTexture = Ref<UIBlurTexture>(object ? object->GetComponent<UIBlurTexture>() : nullptr);
    }
    if (UIBlurTexture* blur = uiBlurTexture.get()) {
        blur->gameObject()->SetActive(true);
        blur->SetTexture(texture);
    }
}

void UIManager::HideBlurTexture() {
    if (UIBlurTexture* blur = uiBlurTexture.get()) blur->gameObject()->SetActive(false);
}

// ---- Back key ----

void UIManager::OpenPopupQuit() {
    // Keeps repeated key presses from stacking quit popups; the flag stays set until the quit
    // popup is disabled.
    if (_openQuitPopup) return;
    _openQuitPopup = true;
    PopupManager::GetInstance()->OpenPopupUIView(UI_VIEW::QuitPopup, "", "", "", nullptr, nullptr);
}

void UIManager::UpdateAndoirdBackKey() {
    // Acts on the release of the key, so holding it down counts once.
    if (!engine::ui::Input::GetKeyUp(engine::ui::Key::Escape)) return;
    // The loading overlay swallows the key; the sync overlay is not tested here.
    if (const GameObject* loading = loadingProgress.get(); loading && loading->activeInHierarchy()) return;
    if (backButtonLock || _viewStack.empty()) return;
    const UI_VIEW top = _viewStack.back();
    const size_t n = _viewStack.size();
    engine::Trace::Event("ui.backKey", {{"view", UiViewName(top)}, {"stack", n}});

    // The last view is never hidden by the key: it runs its rule, ignores the key or asks to quit.
    if (n == 1) {
        if (top == UI_VIEW::DecorationMapScene || top == UI_VIEW::IngameScene) {
            // The result is not used, as the key counts as handled either way.
            RunRule(top, *this, GetTopViewPanel());
            return;
        }
        // The provider is tested before it is called; during the video step the key does nothing.
        if (top == UI_VIEW::ConnectScene && connectStepProvider() &&
            connectStepProvider()() == kConnectStepPlayVideo)
            return;
        OpenPopupQuit();
        return;
    }

    // Treated like a bottom view although others lie under it: the key asks to quit instead of
    // going back.
    if (top == UI_VIEW::EventLobbyScene) {
        OpenPopupQuit();
        return;
    }
    if (top == UI_VIEW::DecorationMapScene) {
        RunRule(top, *this, GetTopViewPanel());
        return;
    }
    // A running tutorial takes the key whatever is on top.
    if (RunRule(UI_VIEW::PopupIngameTutorial, *this, GetTopViewPanel()).value_or(false)) return;

    UIPnlView* topView = GetTopViewPanel();
    switch (top) {
        case UI_VIEW::AgreePopup:
        case UI_VIEW::UseConsentFormPopup:
            OpenPopupQuit();
            return;
        // The tutorial popup can't be left with the key.
        case UI_VIEW::DecorationTutorialPopup:
            return;
        case UI_VIEW::ForceUpdatePopup: {
            // Without a rule the update counts as forced: the key asks to quit.
            const auto handled = RunRule(top, *this, topView);
            // Three outcomes: no rule asks to quit, true means the rule dealt with the key, and
            // false goes on to the normal closing below.
            if (!handled.has_value()) {
                OpenPopupQuit();
                return;
            }
            if (*handled) return;
            break;
        }
        case UI_VIEW::PopupUseStageItem:
        case UI_VIEW::RewardBoxEventPopup:
        case UI_VIEW::LobbyADpopup:
            // A missing rule counts as false here, so the popup closes normally.
            if (RunRule(top, *this, topView).value_or(false)) return;
            break;
        default:
            break;
    }

    // The result is set before the popup is hidden, so that it is in place when the popup closes.
    if (topView && topView->IsPopupStyle())
        PopupManager::GetInstance()->SetButtonResult(std::string(PopupButtonResult::CLOSE));
    // This popup receives the close result but is not hidden by the key.
    if (top == UI_VIEW::IngameScoringPopup) return;
    // The view has the last word: it stays open if its own handler returns false.
    if (!topView || topView->CallAndoirdBackKey()) HidePanel(top);
}

// ---- Anchors and screen ----

void UIManager::LoadAnchorPoints() {
    if (anchorPoints) return;
    GameObject* object = TakeOrBuild(nullptr, "AnchorPoints", "AnchorPoints");
    AnchorPoints* points = object ? object->GetComponent<AnchorPoints>() : nullptr;
    if (!points) return;
    anchorPoints = Ref<AnchorPoints>(points);
    object->SetActive(true);
    // Anchors are placed right away, because AnchorHalfSize reads their positions, possibly in the
    // same call.
    points->UpdateAnchors();
}

engine::Vector2 UIManager::AnchorHalfSize() {
    if (!anchorPoints) LoadAnchorPoints();
    AnchorPoints* points = anchorPoints.get();
    // Half the width is the right anchor's x and half the height the top anchor's y; without those
    // anchors the root's full size is halved.
    if (!points || !points->anchorRight || !points->anchorTop)
        return {engine::ui::UIRoot::FullWidth() * 0.5f, engine::ui::UIRoot::FullHeight() * 0.5f};
    return {points->anchorRight->gameObject()->localPosition().x,
            points->anchorTop->gameObject()->localPosition().y};
}

engine::Vector3 UIManager::GetUIPosition(Side side) {
    // The centre is the origin, so no anchor is needed for it.
    if (!IsSide(side) || side == Side::Center) return {};
    if (!anchorPoints) LoadAnchorPoints();
    AnchorPoints* points = anchorPoints.get();
    engine::ui::Anchor* anchor = points ? points->AnchorOf(side) : nullptr;
    return anchor ? anchor->gameObject()->localPosition() : engine::Vector3{};
}

void UIManager::UpdateAnchorPosition(Side side, GameObject* transform) {
    if (transform) transform->SetLocalPosition(ConvertAnchorUIPos(side, transform->localPosition()));
}

engine::Vector3 UIManager::ConvertAnchorUIPos(Side side, engine::Vector3 position) {
    if (!IsSide(side)) return position;
    // Carries a position laid out for the design half size over to the half size the anchors
    // report now.
    return engine::ui::Anchor::ConvertPosition(side, position, {kDesignHalfWidth, kDesignHalfHeight},
                                               AnchorHalfSize());
}

engine::Vector3 UIManager::ConvertAnchorUIPosBaseBottom(Side side) {
    const engine::Vector3 bottom{0.0f, -kDesignHalfHeight, 0.0f};
    if (!IsSide(side)) return bottom;
    const engine::Vector2 half = AnchorHalfSize();
    // How far the real half size exceeds the design. With dX 20 and dY 40, BottomLeft moves the
    // bottom point by (-20, -40), Top by (0, 40) and Center by (0, 20). Left and Right shift only
    // x.
    const float dX = half.x - kDesignHalfWidth;
    const float dY = half.y - kDesignHalfHeight;
    engine::Vector3 p = bottom;
    if (IsBottomSide(side))
        p.y = -kDesignHalfHeight - dY;
    else if (IsTopSide(side))
        p.y = -kDesignHalfHeight + dY;
    else if (side == Side::Center)
        p.y = -kDesignHalfHeight + dY / 2.0f;
    if (IsLeftSide(side))
        p.x = -dX;
    else if (IsRightSide(side))
        p.x = dX;
    return p;
}

int UIManager::GetFullWidth() {
    // Rounded rather than cut: a half width of 320.3 gives 641.
    return static_cast<int>(std::nearbyint(2.0f * AnchorHalfSize().x));
}

int UIManager::GetFullHeight() {
    return static_cast<int>(std::nearbyint(2.0f * AnchorHalfSize().y));
}

float UIManager::GetScaleWidth() {
    // A full width of 720 gives 1.125.
    return static_cast<float>(GetFullWidth()) / 640.0f;
}

float UIManager::GetScaleHeight() {
    return static_cast<float>(GetFullHeight()) / 1136.0f;
}

float UIManager::width() const {
    // The root's design width when there is a root, whereas height always takes the full height;
    // the backdrop is sized from both.
    return uiRoot ? static_cast<float>(uiRoot->designWidth) : engine::ui::UIRoot::FullWidth();
}

float UIManager::height() const {
    return engine::ui::UIRoot::FullHeight();
}
