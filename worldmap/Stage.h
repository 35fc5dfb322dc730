#pragma once

#include <memory>
#include <optional>

#include "core/StageData.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "worldmap/ProfileNode.h"

struct FriendInfo;
struct StageProcess;
class StageProfile;
class WorldMapSetting;

// One stage node of the world-map wheel (the object template "stage"): its body, mode icon,
// number, stars, the chest shown in place of the stage, the head stage's open effects and its
// scale near the centre line. The wheel binds it to a stage index (the place in the stage list)
// with SetData and pools it between chapters. The node carries the tag "Stage" (its object name
// "stage") and a collider on the object layer "StageScroll", which the map tests itself.
class Stage : public ProfileNode {
public:
    static constexpr const char* kTemplateName = "stage";
    static constexpr float kCentreBand = 0.15f;  // world x within which the node grows
    static constexpr float kTickBand = 0.05f;    // world x within which the tick sounds
    static constexpr const char* kSelectTrigger = "select";
    static constexpr int kLeagueLightLayer = 10;  // the object layer of the league light's parts

    // The stage shown; on the league node and past the stage list a placeholder of the node's own.
    StageData* stageData = nullptr;
    engine::Ref<engine::ui::Sprite> imgBody;
    engine::Ref<engine::ui::Sprite> imgStar;
    engine::Ref<engine::ui::Sprite> imgStageMode;
    engine::Ref<engine::ui::Sprite> imgStageModeMe;
    engine::Ref<engine::ui::Sprite> imgStageModeMeBg;
    engine::Ref<engine::ui::Sprite> imgRewardBox;
    engine::Ref<engine::GameObject> stageNumber;  // the digits' parent
    engine::Ref<engine::GameObject> rewardBox;
    engine::Ref<engine::GameObject> openEffectBody;
    engine::Ref<engine::GameObject> m_body;
    engine::Ref<engine::GameObject> m_league;
    engine::Ref<engine::GameObject> leagueLock;
    engine::Ref<engine::GameObject> league_stageNumber;  // the league digits' parent
    engine::Ref<engine::ui::Sprite> m_league_name;
    // The press animations of the normal and the league look.
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::anim::Animator> animLeagueStage;
    // The download-all-stages button beside this node, or null.
    engine::Ref<engine::GameObject> _btnAssetBundle;

    engine::Vector3 normalScale{0.78f, 0.78f, 0.78f};
    engine::Vector3 centerScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 profileNormalScale;
    engine::Vector3 enableModePos{0.0f, 10.5f, 0.0f};
    engine::Vector3 disableModePos{0.0f, 13.5f, 0.0f};
    bool playedMoveSound = false;

    // Makes the template's tree under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Binds the node to stage index `stageIndex` (-1 with championsLeague for the league node).
    void SetData(int stageIndex, bool eventStage, bool championsLeague);
    void SetStar(int starNum, bool moveEvent);
    void PlayStarEffect(int starNum);
    // The star-gain effect of 1 to 3 stars under parent at that order, with its stamps' sounds;
    // owner removes it after 0.4, 0.7 or 1 s. Null for another count. The node shows its stars
    // StarGainWait seconds after the effect starts.
    static engine::GameObject* PlayStarGainEffect(engine::Component* owner, engine::GameObject* parent,
                                                  int order, int starNum);
    static float StarGainWait(int starNum);
    int GetStarNum() const override;
    void EnableStage();
    void DisableStage();
    void SetEnableModeMeStage();
    void FadeOutModeMeStage(float duration);
    bool IsRewardBox() const;
    void GetReward() { _rewarded = true; }
    void SetRewardBox();
    void OffRewardBox();
    void ScaleUpdate(float absX);
    void ChangeScale(float t);
    void SetScale();
    void OnClickStageAnimation();
    void OnClickStage();

    // The node shows a real stage (not a placeholder past the stage list): taps and GetStage
    // take it.
    bool isPlaceholder() const { return _placeholder; }
    int stageIndex() const { return stageData ? stageData->stageSequence : -1; }
    int stageNum() const override { return stageData ? stageData->stageNum : -1; }
    bool isLeague() const { return stageData && stageData->isChampionLeagueStage; }
    // Open effects now held (first, second), for the checks.
    bool hasOpenEffectOne() const { return static_cast<bool>(_effectOpenStageOne); }
    // The first open effect; on the league node, the league light.
    engine::GameObject* openEffectOne() const { return _effectOpenStageOne.get(); }
    engine::GameObject* openEffectTwo() const { return _effectOpenStageTwo.get(); }
    bool hasOpenEffectTwo() const { return static_cast<bool>(_effectOpenStageTwo); }
    float WorldX() const;

    // The player's or a friend's marker on this node, or null.
    engine::Ref<StageProfile> _stageProfile;
    StageProfile* stageProfile() const { return _stageProfile.get(); }
    // The marker rule: the player's own on the head stage (the league's node while taking part),
    // else the first friend whose head stage this is; a node shows at most one marker.
    void SetProfile();
    // Adopts a marker that moved here (null: none), keeping its local pose.
    void SetProfile(StageProfile* marker);
    // A new marker of the template "profile" for info, bound to this node.
    StageProfile* LoadProfile(const FriendInfo& info);
    void DestoryStageProfile(bool destroyObject);

private:
    void SetNormalStage(int stageIndex);
    void SetChampionsStage();
    void SetRotation();
    // The gate node's download-all-stages button (see WantsBtnAssetBundle).
    void ShowBtnAssetBundleLoad();
    // The node is the gate of the next chapters' download (stage sequence 209), not every stage
    // is downloaded, the head stage is at most 1502 and the server is not the store review's.
    bool WantsBtnAssetBundle() const;
    void LoadOpenStageEffect();
    void SetDisableEffectOne();
    void SetNumber(int number, bool enable);
    engine::Routine StarRoutine(int starNum);
    engine::Routine FadeRoutine(float duration);
    const WorldMapSetting* Setting() const;

    std::unique_ptr<StageData> _placeholderData;
    const StageProcess* _stageProcess = nullptr;
    bool _placeholder = false;
    bool _isStarEvent = false;
    bool _rewarded = false;
    bool _bEventStage = false;
    engine::Ref<engine::GameObject> _effectStar;
    engine::Ref<engine::GameObject> _effectOpenStageOne;
    engine::Ref<engine::GameObject> _effectOpenStageTwo;
    engine::Ref<engine::GameObject> _effectRewardBox;
};
