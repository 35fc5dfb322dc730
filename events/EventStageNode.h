#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class StageData;

// One stage node of the event map ("Stage_1" ... "Stage_5" under "stages"): node n shows the
// run's stage at step n - 1. Steps before the run's current index show their stars, the current
// one is open, later ones stay locked. Only the node at the current index opens its stage popup
// (view 5), and only while the lobby or the event lobby is the top view and nothing loads.
class EventStageNode : public engine::Component {
public:
    static constexpr const char* kNamePrefix = "Stage_";

    engine::Ref<engine::ui::Sprite> imgBody;
    engine::Ref<engine::ui::Sprite> imgLock;
    engine::Ref<engine::ui::Label> lblStageNum;
    engine::Ref<engine::GameObject> stars;
    engine::Ref<engine::GameObject> profilePos;
    engine::Vector3 normalScale{0.78f, 0.78f, 0.78f};
    engine::Vector3 centerScale{1.0f, 1.0f, 1.0f};

    // Makes a node named "Stage_" + number under parent.
    static engine::GameObject* Build(engine::GameObject* parent, int number, engine::Vector3 position);

    void Awake() override;

    // Binds the node to a step of the run (the event flag is always set on this map).
    void SetData(int index, bool eventStage = true);
    // Shows that many stars (0 to 3); with moveEvent the node stays as the step animation left it.
    void SetStar(int starNum, bool moveEvent);
    void PlayStarEffect(int starNum);
    void DisableStage();
    void EnableStage();
    // 1: the centre scale, 0: the normal scale.
    void ChangeScale(float t);
    void OnClickStage();

    int index() const { return _index; }
    int stageNum() const;
    bool isOpen() const { return _open; }
    bool isLocked() const { return _locked; }
    int shownStars() const { return _stars; }
    const StageData* stageData() const { return _stageData; }

private:
    StageData* _stageData = nullptr;
    int _index = -1;
    int _stars = 0;
    bool _open = false;
    bool _locked = true;
};
