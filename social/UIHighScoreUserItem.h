#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "social/FriendInfo.h"
#include "social/StageScore.h"

class PhotoDownLoader;
class EffectControl;

// One row of the friends' scores strip: picture (the friend's photo or a guest picture), name,
// score, the rank (a medal with its shines for 1 to 3, else the number) and the new-rank marker.
class UIHighScoreUserItem : public engine::Component {
public:
    // Width of the name in UI units.
    static constexpr float kNameWidth = 90.0f;

    engine::Ref<engine::ui::Label> lblUserName;
    engine::Ref<engine::ui::Label> lblScore;
    engine::Ref<engine::GameObject> rankNum;
    engine::Ref<engine::ui::TweenScale> _tweenRankNum;
    engine::Ref<engine::ui::Label> lblRankNum;
    engine::Ref<engine::ui::Sprite> imgRankIcon;
    engine::Ref<engine::GameObject> _imgRankBg;
    engine::Ref<engine::GameObject> transPhoto;
    engine::Ref<PhotoDownLoader> photoDownLoader;
    engine::Ref<engine::ui::Sprite> imgGuest;
    engine::Ref<engine::GameObject> imgProfileBg;
    engine::Ref<engine::GameObject> _newRank;

    void AutoSetting();
    // A row started in the lobby widens its touch box by the screen's width over 640.
    void Start() override;
    // Fills the row from an entry; a row whose id is neither a known friend nor the player keeps
    // what it showed.
    void SetData(const StageScore& stageScore, int sortOrder);
    void PhotoDownCallback(bool isDownloadSuccess);
    void LoadShineObject(int rank);
    void OffShineObjects();
    void HideRank();
    // The player's row plays its rank's celebration and shows the new-rank marker; false for
    // any other row.
    bool PlayMySlotTweenRank();

    int ranking() const { return _ranking; }
    const StageScore& stageScore() const { return _p_stageScore; }
    bool filled() const { return _filled; }
    engine::GameObject* shine(int which) const;

    // The row template ("highScoreUserPrefab"), inactive, under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    StageScore _p_stageScore;
    FriendInfo _friendInfo;
    int _sortingOrder = 0;
    int _ranking = 0;
    bool _filled = false;
    engine::Ref<engine::GameObject> _shine_01;
    engine::Ref<engine::GameObject> _shine_02;
};
