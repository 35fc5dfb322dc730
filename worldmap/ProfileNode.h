#pragma once

#include "engine/scene/Component.h"

// A node a photo marker (StageProfile) can stand on and travel to: the world map's stage node or
// the event map's. The marker reads the node's stars for its resting place and its stage number
// for its trace, and scales the node it arrives at.
class ProfileNode : public engine::Component {
public:
    virtual int GetStarNum() const = 0;
    virtual int stageNum() const = 0;
};
