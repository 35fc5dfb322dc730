#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"

namespace engine {
class GameObject;
}

// The knock-back of a piece that a blast pushes away from its cell: the piece flies off in the
// push direction, is pulled back toward its cell centre by a constant acceleration and snaps
// home. Further pushes steer a running move when they land within 90 units of their blast
// centre, and every push that arrives keeps the move alive for another 0.5 s. Positions are in
// the candy container (a cell is 66 wide and 70 high). The move integrates with the frame time.
class ShortMoveCandy : public engine::Component {
public:
    struct ShortMoveData {
        engine::Vector3 _bombCenter;
        engine::Vector3 _direction;
        float _delayTime = 0.0f;
        float _pow = 0.0f;
    };
    using Callback = std::function<void()>;

    // Radius within which a later push steers a running move.
    static constexpr float kSteerRadius = 90.0f;
    static constexpr float kLiveTime = 0.5f;

    // Finds (or adds) the component on the target and hands it the push.
    static ShortMoveCandy* BeingShortMove(engine::GameObject* target, float pow, engine::Vector3 direction,
                                          int row, int column, engine::Vector3 bombCenter, Callback callback,
                                          float delay);

    void AddShortMoveData(float pow, engine::Vector3 direction, int row, int column,
                          engine::Vector3 bombCenter, Callback callback, float delay);
    // Stops the move at once: the piece goes home and the callback (kept) runs.
    void Destroy();
    // Back to the state of a fresh component (the piece's motion stop uses it after Destroy).
    void Clear();

    bool IsLive() const { return _live; }
    bool IsWaiting() const { return !_lstShortMoveData.empty(); }
    engine::Vector3 GetRootPos() const { return _rootPos; }
    const ShortMoveData& GetShortMoveData() const { return _shortMoveData; }

    void OnDisable() override;

private:
    engine::Routine OnPlay();
    engine::Routine OnUpdateMove();
    void StartMove();
    void End();
    void PlaceHome();
    engine::Vector3 Here() const;
    void SetHere(engine::Vector3 pos);

    std::vector<ShortMoveData> _lstShortMoveData;
    ShortMoveData _shortMoveData;
    engine::Vector3 _rootPos;
    float _gravitation = 970.0f;
    float _liveTime = kLiveTime;
    float _liveTimeMax = kLiveTime;
    engine::Vector3 _vbackUpPos;
    Callback _callBack;
    bool _live = false;
    engine::RoutineHandle _onUpdateMove;
    engine::RoutineHandle _onPlay;
};
