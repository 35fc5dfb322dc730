#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "worldmap/ProfileNode.h"

class StageData;
class StageProfile;
struct FriendInfo;

// One stage node of the event map ("Stage_1" ... "Stage_5" under "stages"): node n shows the
// run's stage at step n - 1. Steps before the run's current index show their stars, the current
// one is open, later ones stay locked. Only the node at the current index opens its stage popup
// (view 5), and only while the lobby or the event lobby is the top view and nothing loads. The
// open node carries the player's own photo marker (StageProfile), which the step animation
// carries on to the next node.
class EventStageNode : public ProfileNode {
public:
    static constexpr const char* kNamePrefix = "Stage_";

    engine::Ref<engine::ui::Sprite> imgBody;
    engine::Ref<engine::ui::Sprite> imgLock;
    engine::Ref<engine::ui::Label> lblStageNum;
    engine::Ref<engine::GameObject> stars;
    engine::Ref<engine::GameObject> profilePos;
    engine::Vector3 normalScale{0.78f, 0.78f, 0.78f};
    engine::Vector3 centerScale{1.0f, 1.0f, 1.0f};
    // The marker's scale on this node: it keeps its size whatever the node's scale.
    engine::Vector3 profileNormalScale{1.0f, 1.0f, 1.0f};
    engine::Ref<StageProfile> _stageProfile;

    // Makes a node named "Stage_" + number under parent.
    static engine::GameObject* Build(engine::GameObject* parent, int number, engine::Vector3 position);

    void Awake() override;

    // Binds the node to a step of the run (the event flag is always set on this map).
    void SetData(int index, bool eventStage = true);
    // Shows that many stars (0 to 3); with moveEvent the node stays as the step animation left it.
    void SetStar(int starNum, bool moveEvent);
    // The star-gain effect of the world map's nodes; the stars show once it has stamped them.
    void PlayStarEffect(int starNum);
    void DisableStage();
    void EnableStage();
    // 1: the centre scale, 0: the normal scale; the marker keeps its size.
    void ChangeScale(float t);
    void OnClickStage();

    // A new marker of the template "profile" for info, bound to this node (its tap area off: a
    // tap on it is the node's).
    StageProfile* LoadProfile(const FriendInfo& info);
    // Detaches the node's marker, destroying it when destroyObject is set.
    void DestoryStageProfile(bool destroyObject);
    // Adopts a marker that moved here, keeping its pose.
    void SetProfile(StageProfile* marker);
    StageProfile* stageProfile() const { return _stageProfile.get(); }

    int index() const { return _index; }
    int stageNum() const override;
    int GetStarNum() const override { return _stars; }
    bool isOpen() const { return _open; }
    bool isLocked() const { return _locked; }
    int shownStars() const { return _stars; }
    const StageData* stageData() const { return _stageData; }

private:
    engine::Routine StarRoutine(int starNum);

    StageData* _stageData = nullptr;
    int _index = -1;
    int _stars = 0;
    bool _open = false;
    bool _locked = true;
};
