#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "net/Payloads.h"
#include "social/RankRowProfile.h"
#include "social/RankRowReward.h"

class PhotoDownLoader;

// One row of the champions league's group (the rank and the result popup): place (a medal for 1
// to 3), picture, name, league head stage and the reward of the place from the league's table.
class UIChampionsItem : public engine::Component {
public:
    static constexpr float kNameWidth = 84.0f;
    // Places from 4 show their reward icon at 0.7 of its size (1 to 3 at 0.82).
    static constexpr float kEtcIconScale = 0.7f;

    engine::Ref<engine::GameObject> m_rank;
    engine::Ref<engine::GameObject> m_league;
    engine::Ref<engine::ui::Label> m_label_leagueRank;
    engine::Ref<engine::GameObject> m_reward;
    engine::Ref<engine::GameObject> m_reward_money;
    engine::Ref<engine::ui::Sprite> m_sprite_money;
    engine::Ref<engine::ui::Label> m_label_money;
    engine::Ref<engine::GameObject> m_reward_etc;
    engine::Ref<engine::ui::Sprite> m_sprite_etc;
    engine::Ref<engine::ui::Label> m_label_etc;

    void AutoSetting();
    void SetRankData(const P_LeagueInfo& data, int rank);
    void PhotoDownCallback(bool isDownloadSuccess);

    const P_LeagueInfo& rankInfo() const { return m_rankInfo; }
    int ranking() const { return m_ranking; }
    const RankRowProfile& rowProfile() const { return profile; }

    // The row template ("UIChampionsItem"), under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void SetPhoto();
    void SetRanking();
    void SetReward();

    RankRowProfile profile;
    RankRowReward reward;
    P_LeagueInfo m_rankInfo;
    int m_ranking = 0;
};
