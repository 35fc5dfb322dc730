#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/cSingletonObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIPnlView.h"
#include "ui/UI_VIEW.h"

class AnchorPoints;
class UIBlurTexture;
class UIDimmedArea;
class UISliderPopup;

// One queued slider notice.
struct SliderPopupData {
    bool isOpend = false;
    std::string message;
    float duration = 0.0f;
};

// Shows, stacks and hides every screen and popup. Views are made from their templates on first
// use and cached for the scene; the stack keeps the views on screen (top last), each shown view
// gets panel depths and sorting orders above the one under it, and the dimmed backdrop goes
// between a popup and what lies under it. Show requests wait while another view animates. The
// manager also turns the back key into closing the top view or asking to quit, converts design
// positions to the real screen through eight screen-edge points, and owns the loading and sync
// overlays and the slider notices. Persistent; set up again on every scene load.
//
// The scene layout it expects: a root object "UI Root" (a UIRoot) with a child "Camera"; every
// view and every object of the manager sits under the camera object. A scene without one gets
// one made on set-up.
class UIManager : public cSingletonObject<UIManager> {
public:
    // A show request waiting for running animations.
    struct WaitPanelItem {
        UI_VIEW viewType = UI_VIEW::None;
        engine::Ref<UIPnlView> pnlView;
        VIEW_OPTIONS options;
    };

    static constexpr const char* UIPrefabPath = "UIPrefab/";
    static constexpr int DEPTH_OFFSET = 3;
    // The design screen, centred on the origin.
    static constexpr float kDesignHalfWidth = 320.0f;
    static constexpr float kDesignHalfHeight = 568.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Views ----
    // The cached view, else the view made from its template, inactive; null without a camera
    // or a template.
    UIPnlView* GetpnlView(UI_VIEW view);
    template <class T>
    T* GetpnlView(UI_VIEW view) {
        return dynamic_cast<T*>(GetpnlView(view));
    }
    UIPnlView* LoadUIFromPrefab(UI_VIEW view, bool active);
    // Where view templates come from: the resource loader plugs its own in (a new object under
    // parent, or null). Without one the template is the view's registered builder, looked up by
    // its view-to-asset name (in the Connect scene the view's own name when it has none).
    using PrefabLoader = std::function<engine::GameObject*(UI_VIEW view, engine::GameObject* parent)>;
    static void SetPrefabLoader(PrefabLoader loader);
    // Destroys the cached view's object and forgets it; the stack is not touched.
    void DestroyPanel(UI_VIEW view);
    static bool IsInitPanel(const UIPnlView* view);
    // Shows with the default options; null when the view is already on top or cannot be made.
    UIPnlView* ShowPanel(UI_VIEW view);
    UIPnlView* ShowPanel(UI_VIEW view, const VIEW_OPTIONS& options);
    void ShowPanelImmediate(UI_VIEW view, UIPnlView* pnlView, const VIEW_OPTIONS& options);
    // Hides the top view when it is that id; anything else is ignored.
    void HidePanel(UI_VIEW view);
    // Hides every view above the bottom one.
    void HideAllPanels();
    // "ViewName[:move info...]": shows the named view and hands it the rest.
    void ActionGameUI(const std::string& action);
    void AddActionPanelList(UIPnlView* view);
    int GetActionPanelCount() const { return static_cast<int>(_actionPnlViewList.size()); }
    void CompleteShowActionPanel(UIPnlView* view);
    void CompleteHideActionPanel(UIPnlView* view);
    void AddTopPanelDepth(int n) { topPanelDepth += n; }
    int GetViewStackCount() const { return static_cast<int>(_viewStack.size()); }
    bool IsTopView(UI_VIEW view) const;
    bool IsContaineViewStack(UI_VIEW view) const;
    UI_VIEW GetTopViewType() const;
    UIPnlView* GetTopViewPanel();
    UIPnlView* GetPrevViewPanel();
    const std::vector<UI_VIEW>& viewStack() const { return _viewStack; }
    int GetWaitShowCount() const { return static_cast<int>(_waitShowViewList.size()); }

    // ---- Backdrop ----
    void OnBackDimmedArea();
    void ReturnBackDimmedArea(bool isForceOff);
    void SetDimmedAreaActive(bool active);
    UIDimmedArea* GetDimmedArea() const { return dimmedArea.get(); }
    int GetDimmedAreaCount() const { return static_cast<int>(showDimmedAreaCount); }

    // ---- Overlays ----
    void ShowLoadingProgress();
    void HideLoadingProgress();
    bool IsLoadingProgress() const;
    void OffLoadingBackDimmed();
    void ShowSyncProgress();
    void HideSyncProgress();

    // ---- Slider notices ----
    void OpenSliderPopup(const std::string& message, bool isOpenNow, float duration);
    void OpenSliderPopup(int textId, bool isOpenNow, float duration);
    void RemoveSliderPopup();
    int GetSliderPopupCount() const { return static_cast<int>(_sliderDataList.size()); }
    UISliderPopup* GetSliderPopup() const { return _sliderpopup.get(); }

    // ---- Blur layer ----
    // Headless: no screenshot is taken; the name of the texture the blur layer shows.
    std::string GetScreenShotTexture();
    void ShowBlurTexture(const std::string& texture);
    void HideBlurTexture();

    // ---- Back key ----
    // Runs every frame: acts in a frame in which the back key went up.
    void UpdateAndoirdBackKey();
    // Queues the quit popup once; again only after it has closed.
    void OpenPopupQuit();
    void SetCloseQuitPopup() { _openQuitPopup = false; }
    bool IsQuitPopupOpen() const { return _openQuitPopup; }
    // A back-key rule of a view that belongs to a later subsystem: it answers true when it has
    // handled the key, false to go on with the general rule.
    using BackKeyRule = std::function<bool(UIManager& manager, UIPnlView* top)>;
    static void SetBackKeyRule(UI_VIEW view, BackKeyRule rule);
    // The Connect scene's start-up step (the back key is ignored while the intro plays).
    static std::function<int()>& connectStepProvider();
    static constexpr int kConnectStepPlayVideo = 21;

    // ---- Anchors and screen ----
    void LoadAnchorPoints();
    AnchorPoints* GetAnchorPoints() const { return anchorPoints.get(); }
    void UpdateAnchorPosition(engine::ui::Anchor::Side side, engine::GameObject* transform);
    engine::Vector3 ConvertAnchorUIPos(engine::ui::Anchor::Side side, engine::Vector3 position);
    engine::Vector3 ConvertAnchorUIPosBaseBottom(engine::ui::Anchor::Side side);
    engine::Vector3 GetUIPosition(engine::ui::Anchor::Side side);
    int GetFullWidth();
    int GetFullHeight();
    float GetScaleWidth();
    float GetScaleHeight();
    float width() const;
    float height() const;

    // ---- Scene set-up ----
    void InitScene();
    void LoadInitView();
    void InitRootAndCamera();
    void InitDimmedArea();
    void InitLoadingProgress();
    void InitSyncProgress();
    void InitSliderPopup();
    void InitValues();
    void InitSceneLoaded();
    static bool IsUIEditorScene() { return false; }

    engine::GameObject* cameraObject() const { return uiCamObj.get(); }

    engine::Ref<engine::ui::UIRoot> uiRoot;
    engine::Ref<engine::GameObject> uiCamObj;
    int topPanelDepth = 0;
    bool onBackDimmedArea = false;
    VIEW_OPTIONS defaultPanelViewOptions;
    bool backButtonLock = false;

private:
    void ResetForScene();
    void OpenSliderHead();
    // Makes a built-in piece from its template under the camera, or takes the camera's child of
    // that name.
    engine::GameObject* TakeOrBuild(const char* childName, const char* templateName, const char* objectName);
    engine::Vector2 AnchorHalfSize();

    std::map<UI_VIEW, engine::Ref<UIPnlView>> _pnlViewDic;
    std::vector<UI_VIEW> _viewStack;
    float showDimmedAreaCount = 0.0f;
    engine::Ref<UIDimmedArea> dimmedArea;
    engine::Ref<UIBlurTexture> uiBlurTexture;
    engine::Ref<engine::GameObject> loadingProgress;
    engine::Ref<engine::GameObject> syncProgress;
    engine::Ref<AnchorPoints> anchorPoints;
    std::vector<engine::Ref<UIPnlView>> _actionPnlViewList;
    std::vector<WaitPanelItem> _waitShowViewList;
    std::vector<SliderPopupData> _sliderDataList;
    engine::Ref<UISliderPopup> _sliderpopup;
    bool _openQuitPopup = false;
    uint64_t _sceneLoadedId = 0;
    engine::World* _subscribedWorld = nullptr;
};
