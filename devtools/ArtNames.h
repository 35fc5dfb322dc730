#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Every name the game can draw, for the art: the sprites, textures, tiles and skeletons of every
// registered view, object, pool and effect template (each built once in a scratch world and
// walked), the pieces the factory makes in every kind and colour with their goal icons, the
// board's tiles and backgrounds, the HUD's and the boosters' sprites the code switches to, the
// effect table and the skeletons of the animation table. The art tool's `--list-missing` and the
// art coverage test both read this one list.
namespace ArtNames {

struct Name {
    std::string name;   // what the canvas looks up as "<name>.png"
    std::string atlas;  // the sprite's atlas ("<atlas>_<name>.png" is looked up first), may be empty
    // Where it comes from: "template NAME", "piece", "goal icon", "effect", "skeleton", ...
    std::string origin;
    // For a goal icon, the piece picture it shows; else empty.
    std::string of;
};

// The names, sorted by name, each once (the first origin found).
std::vector<Name> All();

// The names of All() that none of `drawn` holds, neither as "<atlas>_<name>" nor as "<name>".
std::vector<Name> Missing(const std::set<std::string>& drawn);

}  // namespace ArtNames
