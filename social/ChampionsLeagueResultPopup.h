#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "net/Payloads.h"
#include "social/LeagueRankListPopup.h"
#include "social/UIChampionsItem.h"
#include "ui/TweLabel.h"

class EffectControl;

// View ChampionsLeagueResultPopup (53): the final ranking of a champions league that has ended,
// the player's place and the player's reward. The rows show the rewards of the stored table (the
// league that ended), not of the league that may follow it. Closing it hands a waiting reward to
// the reward-box popup; with none, the lobby's HUD comes back and, unless the result was due at
// start-up, the league asks for a restart or an update.
class ChampionsLeagueResultPopup : public LeagueRankListPopup<P_LeagueInfo, UIChampionsItem> {
public:
    static constexpr int UiMaxList = 8;
    // The reward-box look of a league reward.
    static constexpr int kRewardBoxLook = 1;
    static inline const engine::Vector3 kTrophyPos{-209.0f, 386.0f, 0.0f};
    static inline const engine::Vector3 kRankWithReward{0.0f, 7.0f, 0.0f};
    static inline const engine::Vector3 kRankAlone{79.0f, 7.0f, 0.0f};

    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::GameObject> m_reward_bg;
    engine::Ref<engine::GameObject> m_rank;
    engine::Ref<engine::GameObject> m_rank_effect;
    engine::Ref<engine::ui::Label> m_rank_top;
    engine::Ref<engine::ui::Label> m_rank_shadow;
    engine::Ref<engine::GameObject> m_reward_item;
    engine::Ref<engine::ui::Label> m_coin_top;
    engine::Ref<engine::ui::Label> m_coin_shadow;
    engine::Ref<engine::ui::Label> m_etc_top;
    engine::Ref<engine::ui::Label> m_etc_shadow;
    engine::Ref<engine::GameObject> m_reward_effect;
    engine::Ref<engine::ui::Sprite> m_sprite_icon;
    engine::Ref<engine::ui::Sprite> m_sprite_coin_icon;
    engine::Ref<engine::GameObject> m_label_x;
    engine::Ref<TweLabel> m_reward_title;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<TweLabel> lblOk;
    engine::Ref<engine::GameObject> m_fireWorkPos;

    ChampionsLeagueResultPopup();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnCompleteHideAction() override;

    void SetMessageList() override;
    void OnClickClose() override;

    // The three reward effects (edge light, place and reward spotlights) once made.
    std::vector<EffectControl*> RewardEffects() const;

    static engine::GameObject* Build(engine::GameObject* parent);

protected:
    void OnListLoading() override;
    void OnListReady() override;

private:
    void SetRewardPanel();
    void MakeRewardEffects();
    void ShowRewardEffects(bool shown);

    // The coin's size in the template, for pictures of no known size.
    engine::ui::SpriteSize _coinSize;
    bool _loading = false;
    bool _showComplete = false;
    engine::Ref<EffectControl> _effectFirework;
    engine::Ref<EffectControl> _effectTrophy;
    engine::Ref<EffectControl> _effectEdge;
    engine::Ref<EffectControl> _effectRankSpot;
    engine::Ref<EffectControl> _effectRewardSpot;
};
