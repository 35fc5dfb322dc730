/*
 * Turns the animator's enter and exit events into calls on the strip of the parent object. The
 * subscriptions live from OnEnable to OnDisable, and an event counts only when its state name is
 * in the states list.
 */
#include "social/OvertakenBehaviour.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "social/UIHighScoreUsers.h"

void OvertakenBehaviour::OnEnable() {
    auto* animator = GetComponent<engine::anim::Animator>();
    if (!animator) return;
    // The handlers hold a Ref instead of a bare this, so an event that comes after the component
    // is gone finds null and does nothing.
    const engine::Ref<OvertakenBehaviour> self(this);
    _entered = animator->stateEntered.Add([self](int, const engine::anim::AnimatorStateInfo& info) {
        if (OvertakenBehaviour* behaviour = self.get(); behaviour && behaviour->Carries(info.name))
            behaviour->Call("LineObject");
    });
    _exited = animator->stateExited.Add([self](int, const engine::anim::AnimatorStateInfo& info) {
        // Enter and exit are judged separately: going from one listed state to another makes both
        // calls.
        if (OvertakenBehaviour* behaviour = self.get(); behaviour && behaviour->Carries(info.name))
            behaviour->Call("NotLineObject");
    });
}

void OvertakenBehaviour::OnDisable() {
    if (auto* animator = GetComponent<engine::anim::Animator>()) {
        if (_entered != 0) animator->stateEntered.Remove(_entered);
        if (_exited != 0) animator->stateExited.Remove(_exited);
    }
    // 0 stands for no subscription, so a second OnDisable removes nothing.
    _entered = 0;
    _exited = 0;
}

bool OvertakenBehaviour::Carries(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

void OvertakenBehaviour::Call(const char* operation) {
    // Looked up at each call, so the strip is that of the current parent; without one the event is
    // dropped.
    engine::GameObject* parent = gameObject()->parent();
    UIHighScoreUsers* strip = parent ? parent->GetComponent<UIHighScoreUsers>() : nullptr;
    if (!strip) return;
    const std::string_view name(operation);
    if (name == "LineObject")
        strip->LineObject();
    else if (name == "NotLineObject")
        strip->NotLineObject();
}
