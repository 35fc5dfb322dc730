/*
 * Looks up a wormhole's marks by child path, places its two ends and reports where their clip
 * points are. Init has to run first: until then the references are empty, so placing does nothing
 * and both clip getters return zero.
 */
#include "board/WormholeNode.h"

void WormholeNode::Init(int enterRow, int enterColumn, int exitRow, int exitColumn, int index) {
    engine::GameObject* node = gameObject();
    _enterUI = node->Find("WormholeEnter");
    _exitUI = node->Find("WormholeExit");
    _enterClipPos = node->Find("WormholeEnter/ClipPos");
    _exitClipPos = node->Find("WormholeExit/ClipPos");
    _exitEffectPos = node->Find("WormholeExit/EffectPos");
    _enterRow = enterRow;
    _enterColumn = enterColumn;
    _exitRow = exitRow;
    _exitColumn = exitColumn;
    _index = index;
}

void WormholeNode::SetWormholePosition(engine::Vector3 enter, engine::Vector3 exit) {
    // Each end is tested on its own, so a missing entrance still lets the exit be placed.
    if (engine::GameObject* mark = _enterUI.get()) mark->SetLocalPosition(enter);
    if (engine::GameObject* mark = _exitUI.get()) mark->SetLocalPosition(exit);
}

engine::Vector3 WormholeNode::GetEnterClipLocalPosition() const {
    const engine::GameObject* clip = _enterClipPos.get();
    return clip ? clip->position() : engine::Vector3::Zero();
}

engine::Vector3 WormholeNode::GetExitClipLocalPosition() const {
    const engine::GameObject* clip = _exitClipPos.get();
    return clip ? clip->position() : engine::Vector3::Zero();
}
