#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "popups/MailData.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

struct DecorationTableData;

// The mail item popup (view MailItemPopup): what an "ITEM" mail holds before the player takes it
// (title, message, one slot per reward and a held decoration drawn above them). A mailbox row
// shows it and then calls SetData; the receive button hides it and runs the row's receive action,
// which sends the accept request. Close keeps the mail.
class MailItemPopup : public PopupView {
public:
    struct ITEM {
        engine::Ref<engine::GameObject> _obj;
        engine::Ref<engine::ui::Sprite> _sprite;
        engine::Ref<engine::ui::Label> _tweLabel;
    };
    // Reward order: insertion order of the codes.
    using RewardList = std::vector<std::pair<std::string, int32_t>>;

    static constexpr int DEFAULT_ANCHOR_TITLE = 110;
    static constexpr int DEFAULT_TEXT_TITLE = -49;
    static constexpr int DEFAULT_BTN_TITLE = -58;
    static constexpr int DEFAULT_GRID_Y = 71;
    static constexpr int DECO_ANCHOR_TITLE = 270;
    static constexpr int DECO_TEXT_TITLE = -59;
    static constexpr int DECO_BTN_TITLE = -68;
    static constexpr int DECO_GRID_Y = -29;

    MailData* m_mailData = nullptr;
    std::function<void()> onReceiveCallback;
    std::vector<ITEM> _lstItems;
    // The mail's rewards in display order.
    RewardList _rewards;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnReceive;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Label> lblMessage;
    engine::Ref<engine::ui::Label> lblTitleTop;
    engine::Ref<engine::ui::Label> lblTitleBottom;
    engine::Ref<engine::ui::Label> lblReceive;
    engine::Ref<engine::ui::Label> lblReceiveBg;
    engine::Ref<engine::ui::Grid> grid;
    engine::Ref<engine::GameObject> itemTemplate;
    engine::Ref<engine::ui::Anchor> anchorTitle;
    engine::Ref<engine::ui::Anchor> anchorText;
    engine::Ref<engine::ui::Anchor> anchorBtn;
    engine::Ref<engine::GameObject> decoGroup;
    engine::Ref<engine::GameObject> decoAnchor;
    engine::Ref<engine::GameObject> decoObject;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;

    using PopupView::SetData;
    void SetData(MailData* mail, std::function<void()> receive);
    // "RUBY" first, then the first code holding "LIFE", then the rest in their order.
    static RewardList SertItem(const std::map<std::string, int32_t>& rewards);
    void SetItemData();
    bool CheckDecoPackage() const;
    void SetDecoAnchor();
    void SetDefaultAnchor();
    void SetDecoPackageSpine(const DecorationTableData& row);
    void RefreshUIPosScale(int count);
    void OnClickReceive();
    void OnClickClose();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void SetLayout(int title, int text, int button, int gridY);
};
