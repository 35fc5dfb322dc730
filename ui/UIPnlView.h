#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Tweener.h"
#include "ui/UILanguageUtil.h"
#include "ui/UI_VIEW.h"

class UIManager;

// Tween groups that view templates give their tweens.
enum class UITweenGroup : int {
    SHOW = 1,             // played by the show animation
    HIDE = 2,             // played by the hide animation
    BUTTON_HOVER = 98,    // not played by the game
    BUTTON_PRESSED = 99,  // not played by the game
};

// The base of every screen and popup: a component on the view's root object. It knows the view's
// panels, tweens, buttons and labels; it carries out a show and a hide with their animations,
// stacking its panel depths and sorting orders above the view under it, and it answers the back
// key. The view manager calls Show and Hide; the view reports the end of each animation back so
// that waiting show requests can go on. Derived views override the virtual steps and usually
// call the base first.
class UIPnlView : public engine::Component {
public:
    // How a view is shown.
    struct VIEW_OPTIONS {
        bool isShowAnimation = true;
        bool isHideAnimation = true;
        bool isLoading = false;  // carried only
        bool isBackDimmedArea = true;
        bool isPopupStyle = false;
    };

    // Not read by the base.
    std::string _language_kor = "ko";
    std::string _language_en = "en";

    UI_VIEW viewType = UI_VIEW::None;
    engine::Ref<UIManager> uiManager;
    engine::Ref<engine::ui::Panel> rootPanel;
    // Every panel on the view's object and below it, inactive ones included.
    std::vector<engine::Ref<engine::ui::Panel>> panels;
    std::vector<engine::Ref<engine::ui::Tweener>> tweenAnimations;
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    // The buttons disabled while an animation plays.
    std::vector<engine::Ref<engine::ui::Button>> button_list;
    // Names of button objects left out of button_list.
    std::vector<std::string> buttonNoAnimation;
    // Labels whose font the language may swap.
    std::vector<engine::Ref<engine::ui::Label>> lbl_langList;
    std::vector<engine::Ref<UILanguageUtil>> languageUtils;
    // The animator on the view's own object whose controller is named "Popup"; none otherwise.
    engine::Ref<engine::anim::Animator> popupAnimator;

    // Highest panel depth as laid out in the template; -1 until known.
    int highDepth = -1;
    // Added to every panel depth by the last show.
    int offsetDepth = 0;
    // Added to every panel sorting order by the last show; 0 when none.
    int offsetSortingOrder = 0;
    VIEW_OPTIONS options;
    std::string openMoveInfo;

    // ---- Virtual steps ----
    // Binds the view to its parts by walking its tree (the template registry runs it once when
    // a view is built). Derived views call the base first, then find their own parts by name.
    virtual void AutoSetting();
    // Runs once, the first time the view's object is active: with a popup animator the view's
    // scale becomes zero (the animator's "start" state brings it in).
    virtual void OnCreate();
    // Shows the view (the manager has pushed its id): depths, backdrop, start shape, animation.
    virtual void Show(const VIEW_OPTIONS& showOptions);
    // Sets the start values of the show tweens.
    virtual void SetStartShape();
    virtual void MoveTo(const std::string& info) { openMoveInfo = info; }
    virtual engine::Routine ShowAnimation();
    virtual bool IsCompleteShowAnimation();
    virtual void OnCompleteShowAction();
    // Hides the view (the manager has popped its id).
    virtual void Hide();
    virtual engine::Routine HideAnimation();
    virtual void OnCompleteHideAction();
    // The back key's question: true lets the manager hide the view; a view with its own back
    // action does it and answers false to stay open.
    virtual bool CallAndoirdBackKey() { return true; }

    // ---- Helpers ----
    bool isPlayAnimation() const { return _isPlayAnimation; }
    // Stores the flag; listed buttons are disabled while it is true.
    void SetIsPlayAnimation(bool playing);
    void SetEnableButtons();
    void SetDisableButtons();
    // Takes the manager, the root panel, the panels and the highest depth when missing.
    void Init();
    // Raises every panel depth above the manager's top depth (the previous raise is taken off
    // first) and raises the manager's top depth by this view's height.
    void UpdatePanelDepthOrder();
    // Takes the last raise off, then raises every panel depth by offset.
    void SetPanelDepth(int offset);
    // Takes the depth raise and the sorting raise off every panel.
    void ReturnDepthOrder();
    // Raises every panel's sorting order by n, the previous raise taken off first.
    void AddSortOrder(int n);
    int GetHighDepth() const { return highDepth; }
    int GetRootDepth() const;
    int GetHighSortingOrder() const;
    bool IsPopupStyle() const { return options.isPopupStyle; }
    bool IsCompleteHideAnimation();
    // Plays every tween of a group: forward from factor 0, otherwise from factor 1 backward.
    void PlayTweenAnimation(int group, bool forward);
    // Applies the per-language settings of every label of the view that has them.
    void SetLanguageUtil();
    // Swaps the fonts of the listed labels for the current language.
    void SetLocalizing();
    void SetFinishCallBack(std::function<void()> callback) { _finishCallBack = std::move(callback); }

    void Awake() override;

protected:
    bool IsGroupPlaying(int group) const;
    // Whether the popup animator still plays toward or in the named state.
    bool IsAnimatorPlaying(const char* stateName) const;
    void FindPopupAnimator();

    bool _isPlayAnimation = false;
    engine::RoutineHandle _onShowAnimation;
    engine::RoutineHandle _onHideAnimation;
    std::function<void()> _finishCallBack;

private:
    bool _created = false;
};

using VIEW_OPTIONS = UIPnlView::VIEW_OPTIONS;
