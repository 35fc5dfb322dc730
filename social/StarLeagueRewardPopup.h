#pragma once

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

// View StarLeagueRewardPopup (19), the popup type "STARLEAGUE_REWARD_POPUP": the star league's
// reward of the record's reward map ("reward_icon_0", "reward_amount_0"; "reward_time_0" is not
// shown) with a glow behind the icon. A ruby icon ("RUBY" or "img_jam" in its name) shows at 1.6
// times its size with the amount and its word centred as a pair; any other item at 1.2 times with
// the amount alone. OK and Close hide it and report nothing.
class StarLeagueRewardPopup : public PopupView {
public:
    // The icons' size in pixels before the popup's scale (the placeholder atlas has no sizes).
    static constexpr int kIconPixels = 100;
    static constexpr float kRubyScale = 1.6f;
    static constexpr float kItemScale = 1.2f;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<TweLabel> lblBtnOk;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblTitle_1;
    engine::Ref<engine::GameObject> transReward;
    engine::Ref<engine::ui::Sprite> imgRewardIcon;
    engine::Ref<engine::GameObject> transCoins;
    engine::Ref<engine::ui::Label> tweLblCoin;
    engine::Ref<engine::ui::Label> tweLblCoinString;
    engine::Ref<engine::GameObject> transCommon;
    engine::Ref<engine::ui::Label> tweLblCommon;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnDisable() override;

    void SetEffect();
    void OnClickOk();
    void OnClickClose();
    // Centres the ruby layout's amount and word as a pair.
    void Test();

    engine::GameObject* glowEffect() const { return _buyItemEffect.get(); }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Ref<engine::GameObject> _buyItemEffect;
};
