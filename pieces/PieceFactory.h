#pragma once

#include <memory>
#include <string>

#include "pieces/Candy.h"
#include "pieces/CandyType.h"

namespace engine {
class GameObject;
}

// Makes and returns board pieces. Each kind is pooled under its object template name
// (CandyConstData::cDicCandyPrefabResourceName; kinds without a template use "Candy<value>"),
// taken and returned through ObjPoolManager; the templates are code builders in ViewTemplates.
// A made object carries the kind's Candy component, a BoxCollider of one cell and its tile
// look. Kinds whose own class is not built yet get a plain Candy with the flags the kind table
// gives them, so stage files with them still load.
class PieceFactory {
public:
    // The highest kind value.
    static constexpr int kHighestKind = static_cast<int>(CandyType::CandyType_Monster_SnowMan);
    // The pool key of a kind.
    static std::string PoolKey(CandyType type);
    // A piece of the kind taken from its pool (registered on first use), switched on, with a
    // fresh board index and replay index (ObjPoolManager's numbered take).
    // Null for kind 0 and for the kinds that never make a piece (4, 5, 33, 51, 75, 300+ except
    // 302, 303 and 305, 1130, 2001).
    static Candy* TakeCandy(CandyType type);
    // Puts a piece back: data reset, index -1, object switched off under "CandyPool".
    static void ReturnCandy(Candy* candy);
    // Whether the kind can be made as a piece.
    static bool IsPlaceableKind(CandyType type);
    // Whether the kind has its own class (false: base Candy stands in).
    static bool HasOwnClass(CandyType type);
    // The parent under which waiting pieces (and the shadows of the pools) sit switched off:
    // "CandyPool" of the pool manager.
    static engine::GameObject* PoolRoot();
    // Makes a new, unpooled, switched-off object for the kind under parent (the template).
    static engine::GameObject* MakeObject(CandyType type, engine::GameObject* parent = nullptr);
    // Registers the template of every placeable kind that has no builder yet.
    static void RegisterTemplates();
};
