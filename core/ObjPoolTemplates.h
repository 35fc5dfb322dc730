#pragma once

#include <string>
#include <vector>

// The object templates the game's pools are filled from, as code builders in the template
// registry (ViewTemplates). Pieces are made by the piece factory, shadows as ShadowCandy makes
// them, the goal, boss, popcorn and octopus flying copies as FakeCandy makes them, and the score labels as
// GainScoreLabel makes them; the other flying copies, layer overlays, trails and tiles that have no builder
// of their own yet get a plain placeholder object named after the template, so every pool fills to its size.
class ObjPoolTemplates {
public:
    // The templates the pools name that get a plain placeholder.
    static const std::vector<std::string>& PlaceholderNames();
    // Registers the piece, shadow and flying-copy templates and a placeholder for every name above that has
    // no builder yet; a builder registered before stays. Safe to call again.
    static void RegisterPlaceholders();
};
