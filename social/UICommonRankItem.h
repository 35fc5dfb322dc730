#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "net/Payloads.h"
#include "social/RankRowProfile.h"

class PhotoDownLoader;

// One row of the ranking popup: place (a medal, or a crown in the best tab, for 1 to 3), picture,
// name, progress on the map (or the champions count in the best tab) and the league badge.
class UICommonRankItem : public engine::Component {
public:
    static constexpr float kNameWidth = 98.0f;

    engine::Ref<engine::GameObject> m_rank;
    engine::Ref<engine::ui::Sprite> m_rank_sprite;
    engine::Ref<engine::ui::Label> m_rank_label;
    engine::Ref<engine::GameObject> m_transPhoto;
    engine::Ref<PhotoDownLoader> m_photoDownLoader;
    engine::Ref<engine::ui::Sprite> m_imgDefaultPhoto;
    engine::Ref<engine::GameObject> m_league;
    engine::Ref<engine::ui::Label> m_labelLeagueRank;
    engine::Ref<engine::ui::Sprite> m_frame_count_bg;
    engine::Ref<engine::GameObject> m_headStage;
    engine::Ref<engine::ui::Label> m_labelHeadStage;
    engine::Ref<engine::ui::Label> m_lblStage;
    engine::Ref<engine::GameObject> m_frame_bg;
    engine::Ref<engine::GameObject> m_frame_bg_me;
    engine::Ref<engine::ui::Label> m_label_nickName;
    engine::Ref<engine::GameObject> m_league_best;
    engine::Ref<engine::ui::Label> m_label_best_count;
    engine::Ref<engine::ui::Label> m_best_label;

    void AutoSetting();
    void SetRankData(const P_RankInfo& data, int rank, bool isBestRank);
    void PhotoDownCallback(bool isDownloadSuccess);

    const P_RankInfo& rankInfo() const { return m_rankInfo; }
    int ranking() const { return m_ranking; }

    // The head stage's place on the whole map: stage n of chapter c counts (c - 1) x 15 + n.
    static int MapPosition(int headStage);

    // The row template ("itemTemplate"), inactive, under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void SetPhoto();
    void SetRanking();
    void SetLabel();

    RankRowProfile profile;
    P_RankInfo m_rankInfo;
    int m_ranking = 0;
    bool m_best_ranking = false;
};
