#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ItemTypes.h"
#include "engine/scene/Math.h"
#include "missions/FinishInfo.h"
#include "ui/UIPnlView.h"

class EffectControl;
class TweLabel;
namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::ui {
class Sprite;
}

// The continue offer after a failure (view 29). Only running out of moves gets an offer: 5 more
// moves for the rubies of the "C_01_MOVE5" row under "CONTINUE", or 2 for a rewarded ad when the
// server allows continue ads and the player has some left. Any other failure kind hides the view
// at once, which starts the fail acting; so does declining. On a stage that carries the lady-bug
// crown, declining first opens the crown warning (view 55), whose No brings the offer back as
// it was.
//
// The view has three layers: the offer ("ItemBuyPopup"), the board view ("GameView", its back
// button) and the use-item layer ("UseItem", shown while a purchase is on its way). The price
// shown, checked and sent is the row's `price`; the old price shows only during a "CONTINUE"
// sale. Without a price row the buy button is off; the ad and the decline still work. The client's
// price is information: the server charges its own row.
//
// On a balance stage a granted continue adds no moves: it places the cross item instead. The
// use-item layer proposes the nearest accepting cell around the board's middle with its marker
// and the row and column lit; each touch of the board snaps to the nearest accepting cell, and
// the use button (off until a touch found a usable cross) clears once every accepting piece of
// that row and column through the board's removal, counted for the goals.
//
// Developer single-stage mode of a build that is not "real": the price is hidden and the buy
// grants the continue without a request.
class IngameMissionItemPopup : public UIPnlView {
public:
    enum class VisibleState : int {
        NormalPopup = 0,
        ShowBackground = 1,
        LostWaiter = 2,
        ActivateItem = 3,
        Max = 4
    };
    using MissionItemType = ::MissionItemType;

    static constexpr const char* kItemCode = "C_01_MOVE5";
    static constexpr const char* kPriceCategory = "CONTINUE";
    static constexpr int kBuyMoves = 5;
    static constexpr int kAdMoves = 2;
    static constexpr float kAdTimerInterval = 0.7f;
    static constexpr float kBubbleDelay = 1.5f;
    // The view's animator and its pop-in: the trigger, the state it plays and its length.
    static constexpr const char* kAnimatorName = "MissionItemPopup";
    static constexpr const char* kShowTrigger = "missionFail";
    static constexpr const char* kShowState = "MissionFail";
    static constexpr float kShowSeconds = 0.5f;

    // Layout with and without the ad group.
    engine::Vector3 purchaseBtn_ori{0.0f, -63.9f, 0.0f};
    engine::Vector3 purchaseBtn_new{0.0f, -94.0f, 0.0f};
    engine::Vector3 gameViewPos_ori{0.0f, -485.6f, 0.0f};
    engine::Vector3 gameViewPos_new{0.0f, -407.2f, 0.0f};
    int bgHeight_ori = 718;
    int bgHeight_new = 577;

    bool isAdCoolTime = false;
    bool isShowAD = false;

    // Builds the view's tree under its root when it is not there yet, then binds it.
    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    // The pop-in: the buy, close and board buttons take no press until the animator's
    // "MissionFail" state has ended; the bubble follows 1.5 s after.
    engine::Routine ShowAnimation() override;
    void OnCompleteShowAction() override;
    void Hide() override;
    bool CallAndoirdBackKey() override;
    void OnEnable() override;
    void OnDisable() override;

    // The offer for the failure: once per showing (the HUD or Show calls it; a second call of the
    // same showing changes nothing).
    void Open(ReservedFinishType finishType);

    // ---- Controls ----
    void OnClickPurchase();
    void OnClickClose();
    void OnClickShowGameScene();
    void OnClickShowPopup();
    void OnClickADShow();
    void OnOpenRubyShopPopup();
    // The cross item: a touch of the board snaps the cross to the nearest accepting cell; the
    // use button clears its row and column and plays on.
    void OnTouchView();
    void OnClickItemActivateAndFinish();
    // Places the cross at the nearest cell accepting the item around (row, column), or around the
    // board's middle for a negative row or column; true when its row or column holds a piece it
    // clears (the marker and lights then follow, and the pieces pulse).
    bool AllocateMissionItem(int row, int column);

    // ---- Replies ----
    void CallbackBuyItem(const std::string& packetName, const std::string& result);
    void StartADEvent(bool allowed);
    void ADRewardCallback(bool isReward, const std::string& adNetworkName);
    void EndADEvent(bool accepted);
    void RefreshRuby();
    void SetRubyButtonUI();
    void SetRefreshAd();

    // Grants the continue: clears the reserved failure and adds the moves.
    void AfterMissionItemPurchase(bool isSuccess, int addTurnCount);

    // ---- What the offer shows ----
    ReservedFinishType savedFinishType() const { return _savedFinishType; }
    MissionItemType savedMissionItem() const { return _saveMissionItem; }
    int savedRow() const { return _saveRow; }
    int savedColumn() const { return _saveColumn; }
    bool useItemEnabled() const;
    // The cross's marker once placed.
    engine::anim::SkeletonAnimation* crossMarker() const;
    VisibleState visibleState() const { return _visibleState; }
    int savedItemPrice() const { return _savedItemPrice; }
    int savedOriPrice() const { return _savedOriPrice; }
    const std::string& savedItemCode() const { return _savedItemCode; }
    bool rubyFree() const { return _rubyFree; }
    // The price the buy button shows, the old price of a sale ("" without one), and whether the
    // buy button takes a press.
    std::string priceLabel() const;
    std::string salePriceLabel() const;
    bool saleShown() const;
    bool purchaseEnabled() const;
    bool adGroupShown() const;
    // How the continue of this showing was answered ("", "buy", "ad", "decline").
    const std::string& answer() const { return _answer; }
    // Set once the continue was granted in this showing.
    bool continued() const { return _notDoMissionFailActing; }

    // The free continue of the developer single-stage mode (never with the build target real).
    static bool IsDeveloperFree();

private:
    void ChangeState(VisibleState state);
    void SavePriceData(const std::string& itemCode);
    bool IsSaleRunning() const;
    void SetADInfo();
    void UpdateTime();
    void ScheduleTimeCheck();
    void ActionMissionItem(MissionItemType type, int addTurnCount);
    void EndMissionItem(MissionItemType type);
    void GrantContinue(int moves, const char* via);
    void Subscribe(bool on);
    void PlaceCrossItem();
    // The cells the cross at the saved cell clears: the accepting pieces of its column, then
    // those of its row in the window's columns (the crossing cell once).
    std::vector<std::pair<int, int>> CrossCells() const;
    void ClearCrossCells();
    void ClearEffect();
    void PlayShowEffects();
    void SetShowButtonsEnabled(bool enabled);
    void SetBubbleEffect();

    engine::Ref<engine::GameObject> _objItemBuyScene;
    engine::Ref<engine::GameObject> _objShowGameScene;
    engine::Ref<engine::GameObject> _objUseItemScene;
    engine::Ref<TweLabel> _title;
    engine::Ref<engine::GameObject> _oneItem;
    engine::Ref<engine::ui::Sprite> _spOneSprite;
    engine::Ref<engine::ui::Label> _lblOneDesc;
    engine::Ref<engine::ui::Button> _btnPurchase;
    engine::Ref<engine::ui::Button> _btnClose;
    engine::Ref<engine::ui::Button> _btnShowGamePopup;
    engine::Ref<TweLabel> _tweLblShowGamePopup;
    engine::Ref<engine::ui::Button> _btnBackMovePopup;
    engine::Ref<TweLabel> _tweLblBackMovePopup;
    engine::Ref<engine::ui::Button> _btnRubyShowPopup;
    engine::Ref<engine::ui::Sprite> _spRuby;
    engine::Ref<engine::ui::Label> _lblPurchase;
    engine::Ref<engine::ui::Sprite> _spSale;
    engine::Ref<engine::ui::Label> _lblSaleCount;
    engine::Ref<engine::ui::Button> _btnAd1;
    engine::Ref<engine::ui::Button> _btnAd2;
    engine::Ref<engine::ui::Sprite> _spriteAd1;
    engine::Ref<engine::ui::Sprite> _spriteAd2;
    engine::Ref<TweLabel> _lblAd1;
    engine::Ref<TweLabel> _lblAd2;
    engine::Ref<TweLabel> _lblCoolTime1;
    engine::Ref<TweLabel> _lblCoolTime2;
    engine::Ref<engine::ui::Label> _lblMyRubyCount;
    engine::Ref<engine::GameObject> groupAd;
    engine::Ref<engine::ui::Sprite> spriteBg;
    engine::Ref<engine::ui::Button> _btnUseItem;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<EffectControl> _lineDestroyWidthEffect;
    engine::Ref<EffectControl> _lineDestroyHeightEffect;
    engine::Ref<EffectControl> _popupBubble;
    engine::Ref<EffectControl> _rewardBackEffect;
    engine::Ref<EffectControl> _coinEffect;
    int _saveRow = -1;
    int _saveColumn = -1;

    VisibleState _visibleState = VisibleState::Max;
    MissionItemType _saveMissionItem = MissionItemType::MissionItemType_None;
    ReservedFinishType _savedFinishType = ReservedFinishType::FinishNone;
    bool _notDoMissionFailActing = false;
    bool _labybugPopup = false;
    // The next showing comes back from the crown warning: it keeps the offer as it was.
    bool _returnFromCrown = false;
    bool _openedThisShow = false;
    int _savedOriPrice = 0;
    int _savedItemPrice = 0;
    std::string _savedItemCode;
    std::string _savedPriceType;
    bool _rubyFree = false;
    std::string _answer;
    uint64_t _timeCheck = 0;
    bool _subscribed = false;
};
