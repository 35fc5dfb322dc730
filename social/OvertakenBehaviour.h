#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

// Sits on the overtaken animation's object and marks its linked states: when the animator enters
// one of them it calls "LineObject" on the strip that is the object's parent, and "NotLineObject"
// when the animator leaves it.
class OvertakenBehaviour : public engine::Component {
public:
    // The states that carry the behaviour.
    std::vector<std::string> states;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Carries(const std::string& state) const;
    void Call(const char* operation);

    uint64_t _entered = 0;
    uint64_t _exited = 0;
};
