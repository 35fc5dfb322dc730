#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

class Candy;
class EffectControl;

// The short pull of a list of pieces into one point before they are replaced: each piece backs
// off 20 units (0.12 s, ease-out), then all fly into the point (0.16 s, ease-in); the callback
// runs once when the last has arrived. Only the drawn positions move; board cells stay.
class SumCandyDirection : public engine::Component {
public:
    static constexpr float kBackMoveTime = 0.12f;
    static constexpr float kHomeMoveTime = 0.16f;
    static constexpr float kBackDistance = 20.0f;

    // Moves every piece to targetPosition (local to the pieces' parent); an empty list calls
    // back at once.
    void StartDirection(const std::vector<engine::Ref<Candy>>& lst, engine::Vector3 targetPosition,
                        std::function<void()> func);
    // A piece left the board's lists while moving: it counts as arrived once, and no more.
    void LinkDelete(Candy* candy);
    bool IsMoving() const { return !_lstCandy.empty(); }

private:
    engine::Routine OnMove(engine::Ref<Candy> candy, engine::Vector3 startPos, engine::Vector3 endPos,
                           bool back, int generation);
    void OnFinishMove(Candy* candy, int generation);
    void StartHomeMove();
    void Complete();

    std::vector<engine::Ref<Candy>> _lstCandy;
    std::vector<int> _lstDone;  // board indices of the pieces done with the current leg
    std::vector<engine::Ref<EffectControl>> _lstEffect;
    std::vector<int> _lstEffectType;
    engine::Vector3 _endPos;
    std::function<void()> _callFunc;
    bool _homeLeg = false;
    int _generation = 0;
};
