#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "core/VariableRecords.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TweenPosition.h"
#include "ui/UIPnlView.h"

class DecorationMapScene;
class LoadingSceneFading;

// One row of the decoration shop list: the decoration's picture, its price or "held" mark, its
// lock with the opening stage, the package mark and the new mark. Rows nearer the middle of the
// list grow to full size.
class UIDecoShopItem : public engine::Component {
public:
    static constexpr float normalPosY = -15.0f;
    static constexpr float centerPosY = 0.0f;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent, const std::string& name);

    void Awake() override;
    void LateUpdate() override;

    void SetData(const DecorationTableData& entry, int sortingOrder, int index);
    void SetNotiCheck();
    void SetSpine();
    void DeleteSpine();
    bool IsEquipButton() const;
    int GetItemIndex() const { return _itemIndex; }
    const std::optional<DecorationTableData>& GetShopItemData() const { return _curData; }
    int GetItemSortingOrder() const { return _curData ? _curData->sortOrder : 0; }
    engine::GameObject* spineObject() const { return _spineObject.get(); }
    // Whether the entry's opening stage is reached (or it has none).
    bool IsReached() const;

private:
    engine::Ref<DecorationMapScene> decoScene;
    std::optional<DecorationTableData> _curData;
    engine::Ref<engine::GameObject> _spineObject;
    int _scrollSortingOrder = 0;
    int _itemIndex = 0;
};

// The decoration scene (view 67, "DecorationMapScene"), shown over the decoration map in the
// Lobby scene: the ruby and orange counters with the ruby shop and the orange notice, the buttons
// back to the lobby and for the decoration download, the price tip of a purchase and the shop of a
// layer, a panel that slides up with a horizontal list of that layer's decorations, an equip button
// and a close button. The centred row is previewed on the plate; equip equips or buys it.
//
// Traces "deco.shop" {what, layer, entries, ...}.
class DecorationMapScene : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "DecorationMapScene";
    static constexpr int TWEEN_SHOW = 3;
    static constexpr int TWEEN_HIDE = 4;
    static constexpr int TWEEN_TIP = 5;
    static constexpr int TWEEN_LIST_UP = 6;
    static constexpr int SHOP_BTN_POS_OFFSET = 60;
    static constexpr float kSpacing = 180.0f;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    static void RegisterBackKeyRule();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void SetShopData(int layerNum, bool isEmptyLayerTouch, bool isShopOpen);
    void HideDecoShop();
    void OnClickShopClose();
    void OnClickEquip();
    void OnClickPlus();
    void OnClickQuestion();
    void OnClickDownload();
    void OnClickLobby();
    void GoLobbyScene();
    void SetTipAnimation(engine::Vector3 viewport, int type, int count);
    engine::Vector3 GetEquipButtonPos() const;
    void SetButtonVisible();
    void SetAmounts();

    engine::GameObject* GetUISpine(const std::string& fileName) const;
    void AddUISpine(const std::string& fileName, engine::GameObject* object);
    void DeleteUISpine(const std::string& fileName);

    int ShopLayerNum() const { return _currentShopLayerNum; }
    const std::vector<DecorationTableData>& entries() const { return tableDataList; }
    const std::vector<engine::Ref<UIDecoShopItem>>& shopItems() const { return shopItemList; }
    int listSortingOrder() const;
    float spacing() const { return _spacing; }
    bool isAssetBundleDownLoad() const { return isAssetBunndleDownLoad; }
    // The row centred last (the one previewed), -1 for none.
    int centeredIndex() const { return _centeredIndex; }
    void SetCenteredRow(int index);

private:
    void Layout();
    void BuildList(bool shopWasOpen);
    void RepositionList(int index);
    void OnShowTweenDone();
    void OnListTweenDone();
    void CenterNearest();
    void OnCurtainShown();
    void OnCurtainGone();

    std::map<std::string, engine::Ref<engine::GameObject>> dicSpine;
    std::vector<engine::Ref<UIDecoShopItem>> shopItemList;
    std::vector<DecorationTableData> tableDataList;
    int _currentShopLayerNum = -1;
    bool isAssetBunndleDownLoad = false;
    engine::Ref<LoadingSceneFading> _loadingSceneFading;
    engine::Ref<engine::GameObject> _effects[4];
    engine::Ref<engine::GameObject> _shop;
    engine::Ref<engine::ui::ScrollView> _scrollView;
    engine::Ref<engine::ui::Panel> _listPanel;
    engine::Ref<engine::GameObject> _grid;
    engine::Ref<engine::ui::Button> _btnEquip;
    engine::Ref<engine::ui::Button> _btnClose;
    engine::Ref<engine::ui::Button> _btnLobby;
    engine::Ref<engine::ui::Button> _btnDownload;
    engine::Ref<engine::ui::Label> _itemNum;
    engine::Ref<engine::ui::Label> _rubyCount;
    engine::Ref<engine::ui::Label> _orangeCount;
    engine::Ref<engine::GameObject> _tip;
    bool _laidOut = false;
    bool _wasDragging = false;
    float _spacing = kSpacing;
    int _centeredIndex = -1;
    std::vector<std::pair<std::string_view, Messenger::ListenerId>> _listeners;
};
