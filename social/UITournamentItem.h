#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "net/Payloads.h"
#include "social/RankRowProfile.h"
#include "social/RankRowReward.h"

class PhotoDownLoader;

// One row of the star league's ranking (and the popup's own row): place (a medal for 1 to 3),
// picture, name, head stage, stars and the reward of the place.
class UITournamentItem : public engine::Component {
public:
    static constexpr float kNameWidth = 108.0f;
    // The small block shows its reward icon at 0.6 of its size (the large one at 0.82).
    static constexpr float kEtcIconScale = 0.6f;

    engine::Ref<engine::GameObject> m_rank;
    engine::Ref<engine::ui::Sprite> m_rank_sprite;
    engine::Ref<engine::ui::Label> m_rank_label;
    engine::Ref<engine::GameObject> m_transPhoto;
    engine::Ref<PhotoDownLoader> m_photoDownLoader;
    engine::Ref<engine::ui::Sprite> m_imgDefaultPhoto;
    engine::Ref<engine::GameObject> m_label;
    engine::Ref<engine::ui::Label> m_label_nickName;
    engine::Ref<engine::ui::Label> m_label_stageCount;
    engine::Ref<engine::ui::Label> m_label_starCount;
    engine::Ref<engine::GameObject> m_reward_money;
    engine::Ref<engine::ui::Sprite> m_sprite_item;
    engine::Ref<engine::ui::Label> m_label_count;
    engine::Ref<engine::GameObject> m_reward_etc;
    engine::Ref<engine::ui::Sprite> m_strite_etcItem;
    engine::Ref<engine::ui::Label> m_label_etcCount;
    engine::Ref<engine::GameObject> m_frame_bg;
    engine::Ref<engine::GameObject> m_frame_bg_me;
    engine::Ref<engine::ui::Sprite> m_frame_count_bg;

    void AutoSetting();
    void SetRankData(const P_TournamentInfo& data, int rank);
    void PhotoDownCallback(bool isDownloadSuccess);

    const P_TournamentInfo& tournamentInfo() const { return m_tournamentInfo; }
    int ranking() const { return m_ranking; }

    // The row template ("UITournamentItem"), under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void SetPhoto();
    void SetRanking();
    void SetLabel();
    void SetReward();

    RankRowProfile profile;
    RankRowReward reward;
    P_TournamentInfo m_tournamentInfo;
    int m_ranking = 0;
};
