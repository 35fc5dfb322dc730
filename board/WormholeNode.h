#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

// The scene component of a wormhole's marks: the entrance "WormholeEnter" and the exit
// "WormholeExit", each with a "ClipPos" child, and "EffectPos" under the exit. It keeps the two
// cells and the wormhole's index in its phase. Nothing in the board engine places one yet.
class WormholeNode : public engine::Component {
public:
    // Finds the five marks by name (a missing one stays empty) and keeps the cells and index.
    void Init(int enterRow, int enterColumn, int exitRow, int exitColumn, int index);
    // Local positions of the entrance and exit marks.
    void SetWormholePosition(engine::Vector3 enter, engine::Vector3 exit);
    // World positions of the entrance and exit clip points; zero without them.
    engine::Vector3 GetEnterClipLocalPosition() const;
    engine::Vector3 GetExitClipLocalPosition() const;

    int index() const { return _index; }
    int enterRow() const { return _enterRow; }
    int enterColumn() const { return _enterColumn; }
    int exitRow() const { return _exitRow; }
    int exitColumn() const { return _exitColumn; }
    engine::GameObject* enterClipPos() const { return _enterClipPos.get(); }
    engine::GameObject* exitClipPos() const { return _exitClipPos.get(); }
    engine::GameObject* exitEffectPos() const { return _exitEffectPos.get(); }
    int linkWormholeIndex() const { return _linkWormholeIndex; }
    void setLinkWormholeIndex(int index) { _linkWormholeIndex = index; }
    int exitDropColumn() const { return _exitDropColumn; }
    void setExitDropColumn(int column) { _exitDropColumn = column; }

private:
    engine::Ref<engine::GameObject> _enterUI;
    engine::Ref<engine::GameObject> _exitUI;
    engine::Ref<engine::GameObject> _enterClipPos;
    engine::Ref<engine::GameObject> _exitClipPos;
    engine::Ref<engine::GameObject> _exitEffectPos;
    int _index = 0;
    int _enterRow = 0;
    int _enterColumn = 0;
    int _exitRow = 0;
    int _exitColumn = 0;
    int _linkWormholeIndex = -1;
    int _exitDropColumn = 0;
};
