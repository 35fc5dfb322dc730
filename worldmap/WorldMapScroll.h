#pragma once

#include "core/cSingletonDestroyObject.h"

// The world-map wheel of the lobby, as far as the scene switch needs it: the lobby routine makes
// it from the object template "WorldMapScroll" (a root named "WorldMapScroll"), and the return
// from a stage resumes its stage-bus animation once the transition screen has closed. The wheel
// itself (chapters, stage nodes, the player marker) comes with the world map.
class WorldMapScroll : public cSingletonDestroyObject<WorldMapScroll> {
public:
    static constexpr const char* kTemplateName = "WorldMapScroll";

    // The live wheel, or null.
    static WorldMapScroll* instance() { return PeekInstance(); }

    // Makes the template's tree (an empty wheel) under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    // Resumes the stage bus's animation (counted; the bus comes with the world map).
    void ResumeStageBusAnimation() { ++_stageBusResumes; }
    int stageBusResumes() const { return _stageBusResumes; }

private:
    int _stageBusResumes = 0;
};
