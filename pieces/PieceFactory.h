#pragma once

#include <memory>
#include <string>

#include "pieces/Candy.h"
#include "pieces/CandyType.h"

namespace engine {
class GameObject;
}

// Makes and returns board pieces. Each kind is pooled in GameObjectPool under its object
// template name (CandyConstData::cDicCandyPrefabResourceName; kinds without a template use
// "Candy<value>"). A made object carries the kind's Candy component, a BoxCollider of one cell
// and nothing else (the looks are names only). Kinds whose own class is not built yet get a
// plain Candy with the flags the kind table gives them, so stage files with them still load.
class PieceFactory {
public:
    // The pool key of a kind.
    static std::string PoolKey(CandyType type);
    // A piece of the kind taken from its pool (registered on first use), switched on, with a
    // fresh board index and replay index (from StageManager when one exists, else a counter).
    // Null for kind 0 and for the kinds that never make a piece (4, 5, 33, 51, 75, 300+ except
    // 302, 303 and 305, 1130, 2001).
    static Candy* TakeCandy(CandyType type);
    // Puts a piece back: data reset, index -1, object switched off under the pool.
    static void ReturnCandy(Candy* candy);
    // Whether the kind can be made as a piece.
    static bool IsPlaceableKind(CandyType type);
    // Whether the kind has its own class (false: base Candy stands in).
    static bool HasOwnClass(CandyType type);
    // The root under which waiting pieces (and the shadows of the pools) sit switched off; it
    // outlives the stage's scene.
    static engine::GameObject* PoolRoot();
    // Makes a new, unpooled object for the kind (the pools' maker).
    static engine::GameObject* MakeObject(CandyType type);
};
