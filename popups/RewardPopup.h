#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

struct DecorationTableData;

// The reward popup (view RewardPopup, types "CLIENT_REV_ITEM" and "REV_ITEM"): one cell per
// reward of the record's reward map ("reward_icon_N", "reward_amount_N", "reward_time_N"), an
// optional decoration package (an entry whose value is a known decoration id, which joins the
// held decorations), the title and the message. OK and Close report no result; the back key
// reports "CLOSE".
class RewardPopup : public PopupView {
public:
    static constexpr float DEFAULT_ANCHOR_TITLE = 110.0f;
    static constexpr float DEFAULT_TEXT_TITLE = -49.0f;
    static constexpr float DEFAULT_GRID_Y = 71.0f;
    static constexpr float DECO_ANCHOR_TITLE = 270.0f;
    static constexpr float DECO_TEXT_TITLE = -59.0f;
    static constexpr float DECO_GRID_Y = -29.0f;

    struct ITEM {
        engine::Ref<engine::GameObject> _obj;
        engine::Ref<engine::ui::Sprite> _sprite;
        engine::Ref<engine::ui::Label> _tweLabel;
        engine::Ref<engine::GameObject> _buyItemEffect;
    };

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Label> _lblBtn;
    engine::Ref<engine::ui::Label> tweLblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Grid> _grid;
    engine::Ref<engine::GameObject> _item;
    engine::Ref<engine::ui::Panel> _effectPanel;
    engine::Ref<engine::ui::Anchor> _titleAnchor;
    engine::Ref<engine::ui::Anchor> _descAnchor;
    engine::Ref<engine::ui::Anchor> _pakageAnchor;
    engine::Ref<engine::GameObject> trDecoPackage;
    engine::Ref<engine::GameObject> trSpinePos;
    int _itemCount = 0;
    std::vector<ITEM> _lstItems;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    engine::Routine ShowAnimation() override;
    void Hide() override;
    void LateUpdate() override;

    // The map with the "RUBY" entry first, then the first entry whose key holds "LIFE", then the
    // rest in their order.
    static std::vector<std::pair<std::string, std::string>> SortItem(
        const std::map<std::string, std::string>& addInfo);
    // The largest "reward_icon_N" index + 1; 0 without one.
    static int GetRewardCount(const std::vector<std::pair<std::string, std::string>>& addInfo);

    void SetDecorationCheck();
    std::string CheckDecoPackage();
    void SetDecoAnchor();
    void SetDefaultAnchor();
    void SetDecoPackageSpine(const DecorationTableData& row);
    void SetTitleDesc(const PopupData& record);
    void CreateObjectList();
    void SetUIItem();
    void PalyEffect();

    void OnClickOk();
    void OnClickClose();

    // The reward entries shown now, in their order.
    const std::vector<std::pair<std::string, std::string>>& sortedInfo() const { return _sorted; }
    engine::GameObject* packageObject() const { return _packageSpine.get(); }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    const std::string* Value(const std::string& key) const;

    std::vector<std::pair<std::string, std::string>> _sorted;
    engine::Ref<engine::GameObject> _packageSpine;
};
