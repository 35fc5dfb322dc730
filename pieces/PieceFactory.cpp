/*
 * Builds the board's pieces and moves them in and out of the object pool. RegisterTemplates gives
 * ViewTemplates one maker for each pool key, TakeCandy asks the pool manager for an object under
 * that key, and ReturnCandy resets the piece and hands it back. The key ties these steps together,
 * so PoolKey has to give the same text at registration and at taking, and the piece carries it for
 * its return. MakeObject assembles a new object, with the candy class chosen by kind.
 * IsPlaceableKind is asked first in registering, building and taking.
 */
#include "pieces/PieceFactory.h"

#include "pieces/CandyTileLook.h"

#include <memory>

#include "core/CandyConstData.h"
#include "core/GameObjectPool.h"
#include "core/ObjPoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "pieces/BadBlockCandy.h"
#include "pieces/BalloonCandy.h"
#include "pieces/BamBooCandy.h"
#include "pieces/BeachVolleyballCandy.h"
#include "pieces/BigCandyCell.h"
#include "pieces/BombCandy.h"
#include "pieces/BoxCandy.h"
#include "pieces/ButterflyCandy.h"
#include "pieces/CanBoxMission.h"
#include "pieces/CandyHoney.h"
#include "pieces/CandyJewel.h"
#include "pieces/CarrotCandy.h"
#include "pieces/CatCandy.h"
#include "pieces/CatGoalCandy.h"
#include "pieces/CheeseCandy.h"
#include "pieces/ClamCandy.h"
#include "pieces/ColorCandy.h"
#include "pieces/CornCandy.h"
#include "pieces/DarkDiceCandy.h"
#include "pieces/DiceCandy.h"
#include "pieces/EaterCandy.h"
#include "pieces/FlowerCandy.h"
#include "pieces/HotAirBalloonCandy.h"
#include "pieces/JackCandy.h"
#include "pieces/LineDestroyerCandy.h"
#include "pieces/NewBigSnowmanCandy.h"
#include "pieces/NewSnowmanCandy.h"
#include "pieces/OctopusCandy.h"
#include "pieces/OneDirectionDestroyerCandy.h"
#include "pieces/OvenCandy.h"
#include "pieces/PierrotCandy.h"
#include "pieces/PopcornBoxCandy.h"
#include "pieces/PopcornCandy.h"
#include "pieces/PumpkinCandy.h"
#include "pieces/RescueCandy.h"
#include "pieces/RescueKeyCandy.h"
#include "pieces/RockCandy.h"
#include "pieces/SimpleCandies.h"
#include "pieces/SlimeCandy.h"
#include "pieces/SnowManCandy.h"
#include "pieces/StandInCandy.h"
#include "pieces/WindmillCandy.h"
#include "ui/ViewTemplates.h"

namespace {

// Kinds that only name things (goal keys, bounds, fusion rules) and are never pieces.
bool IsKeyOnly(CandyType type) {
    // This list wins over IsKnownKind: CandyType_BigMonster, CandyType_BigFiveColor,
    // CandyType_CanBox and CandyType_Coconut stand in both and are still refused as pieces.
    switch (type) {
        case CandyType::CandyType_Empty:
        case CandyType::CandyType_Ice:
        case CandyType::CandyType_IceAll:
        case CandyType::CandyType_BigFiveColorMission:
        case CandyType::CandyType_TimerBomb:
        case CandyType::CandyType_CoconutMission:
        case CandyType::CandyType_Fusion:
        case CandyType::CandyType_Monster_Eater:
        // The 2x2 nodes are built from the phase's node lists, not as pieces.
        case CandyType::CandyType_BigMonster:
        case CandyType::CandyType_BigFiveColor:
        case CandyType::CandyType_CanBox:
        case CandyType::CandyType_Coconut:
            return true;
        default:
            break;
    }
    // Values 300 to 314 are refused as a block, apart from the three flying fusions, which are
    // real pieces built as ButterflyCandy. A new kind numbered in this range stays key-only until
    // it is added to the exception below.
    const int value = static_cast<int>(type);
    if (value >= 300 && value <= 314) {
        return type != CandyType::Fusion_WidthFlying && type != CandyType::Fusion_HeightFlying &&
               type != CandyType::Fusion_FlyingBomb;
    }
    return false;
}

// Whether the kind names a member of the kind enumeration at all.
bool IsKnownKind(CandyType type) {
    // RegisterTemplates casts plain numbers to CandyType, so a value may name no kind; only those
    // listed here pass. A new kind must be added to the list, or it gets no template and TakeCandy
    // returns null for it. Listing a kind twice does not compile, because the case labels clash.
    switch (type) {
        // clang-format off
#define KIND(name) case CandyType::name:
        KIND(CandyType_NonVisible)
        KIND(CandyType_FixedCandy)
        KIND(CandyType_Twice)
        KIND(CandyType_RescueCandy)
        KIND(CandyType_RescueCandyInCage)
        KIND(CandyType_RescueKey)
        KIND(CandyType_Cat)
        KIND(CandyType_CatGoal)
        KIND(CandyType_BigMonsterEggNull)
        KIND(CandyType_BigMonsterEgg)
        KIND(CandyType_BigMonster)
        KIND(CandyType_BigFiveColor)
        KIND(CandyType_BigFiveColorPassable)
        KIND(CandyType_Bomb)
        KIND(CandyType_WidthDestroyer)
        KIND(CandyType_HeightDestroyer)
        KIND(CandyType_TopDestroyer)
        KIND(CandyType_RightDestroyer)
        KIND(CandyType_BottomDestroyer)
        KIND(CandyType_LeftDestroyer)
        KIND(CandyType_Rock)
        KIND(CandyType_3LineDestroyer)
        KIND(CandyType_Butterfly)
        KIND(CandyType_Popcorn)
        KIND(CandyType_PopcornBox)
        KIND(CandyType_Windmill)
        KIND(CandyType_Clam)
        KIND(CandyType_CanBox)
        KIND(CandyType_CanBoxNull)
        KIND(CandyType_GlassCup)
        KIND(CandyType_Oven)
        KIND(CandyType_CanBoxMission)
        KIND(CandyType_Octopus)
        KIND(CandyType_Coconut)
        KIND(CandyType_CoconutNull)
        KIND(CandyType_Corn)
        KIND(CandyType_Jewel)
        KIND(CandyType_Honey)
        KIND(CandyType_Bamboo)
        KIND(CandyType_HotAirBalloon)
        KIND(CandyType_NewSnowman)
        KIND(CandyType_BadBlock)
        KIND(CandyType_Pierrot)
        KIND(CandyType_Flower)
        KIND(CandyType_NewBigSnowman)
        KIND(CandyType_Cheese)
        KIND(CandyType_Pumpkin)
        KIND(CandyType_Color)
        KIND(CandyType_StandColor)
        KIND(CandyType_BeachVolleyball)
        KIND(CandyType_Balloon)
        KIND(CandyType_Box)
        KIND(CandyType_Slime)
        KIND(CandyType_Dice)
        KIND(CandyType_DarkDice)
        KIND(CandyType_Carrot)
        KIND(CandyType_ColorBox)
        KIND(Fusion_WidthFlying)
        KIND(Fusion_HeightFlying)
        KIND(Fusion_FlyingBomb)
        KIND(CandyType_ColorMonster_Jack)
        KIND(CandyType_ColorMonster_Eater)
        KIND(CandyType_Monster_SnowMan)
#undef KIND
        // clang-format on
        return true;
        default:
            return false;
    }
}

// The kinds with a class of their own (every other placeable kind gets a StandInCandy).
#define OWN_CANDY_CLASSES(X)                             \
    X(CandyType_Color, ColorCandy)                       \
    X(CandyType_StandColor, StandColorCandy)             \
    X(CandyType_GlassCup, GlassCupCandy)                 \
    X(CandyType_Twice, TwiceCandy)                       \
    X(CandyType_ColorBox, ColorBoxCandy)                 \
    X(CandyType_FixedCandy, FixedCandy)                  \
    X(CandyType_NonVisible, NonVisibleCandy)             \
    X(CandyType_Box, BoxCandy)                           \
    X(CandyType_Rock, RockCandy)                         \
    X(CandyType_Honey, CandyHoney)                       \
    X(CandyType_Jewel, CandyJewel)                       \
    X(CandyType_Carrot, CarrotCandy)                     \
    X(CandyType_Bamboo, BamBooCandy)                     \
    X(CandyType_BeachVolleyball, BeachVolleyballCandy)   \
    X(CandyType_Corn, CornCandy)                         \
    X(CandyType_Flower, FlowerCandy)                     \
    X(CandyType_Pumpkin, PumpkinCandy)                   \
    X(CandyType_Windmill, WindmillCandy)                 \
    X(CandyType_Cheese, CheeseCandy)                     \
    X(CandyType_Clam, ClamCandy)                         \
    X(CandyType_Oven, OvenCandy)                         \
    X(CandyType_Pierrot, PierrotCandy)                   \
    X(CandyType_HotAirBalloon, HotAirBalloonCandy)       \
    X(CandyType_BadBlock, BadBlockCandy)                 \
    X(CandyType_PopcornBox, PopcornBoxCandy)             \
    X(CandyType_Popcorn, PopcornCandy)                   \
    X(CandyType_Octopus, OctopusCandy)                   \
    X(CandyType_Monster_SnowMan, SnowManCandy)           \
    X(CandyType_NewSnowman, NewSnowmanCandy)             \
    X(CandyType_NewBigSnowman, NewBigSnowmanCandy)       \
    X(CandyType_RescueCandy, RescueCandy)                \
    X(CandyType_RescueCandyInCage, RescueCandy)          \
    X(CandyType_RescueKey, RescueKeyCandy)               \
    X(CandyType_Cat, CatCandy)                           \
    X(CandyType_CatGoal, CatGoalCandy)                   \
    X(CandyType_ColorMonster_Jack, JackCandy)            \
    X(CandyType_ColorMonster_Eater, EaterCandy)          \
    X(CandyType_Slime, SlimeCandy)                       \
    X(CandyType_Dice, DiceCandy)                         \
    X(CandyType_DarkDice, DarkDiceCandy)                 \
    X(CandyType_Bomb, BombCandy)                         \
    X(CandyType_WidthDestroyer, WidthDestroyerCandy)     \
    X(CandyType_HeightDestroyer, HeightDestroyerCandy)   \
    X(CandyType_TopDestroyer, TopDestroyerCandy)         \
    X(CandyType_RightDestroyer, RightDestroyerCandy)     \
    X(CandyType_BottomDestroyer, BottomDestroyerCandy)   \
    X(CandyType_LeftDestroyer, LeftDestroyerCandy)       \
    X(CandyType_3LineDestroyer, Item3LineCandy)          \
    X(CandyType_Balloon, BalloonCandy)                   \
    X(CandyType_BigMonsterEgg, BigMonsterEgg)            \
    X(CandyType_BigMonsterEggNull, BigMonsterEggNull)    \
    X(CandyType_CanBoxNull, CanBoxNull)                  \
    X(CandyType_CoconutNull, CoconutNull)                \
    X(CandyType_BigFiveColorPassable, FiveColorPassable) \
    X(CandyType_CanBoxMission, CanBoxMission)

// The kind's class, added by its own type so the frame loop calls only what it overrides.
Candy* AddCandyComponent(engine::GameObject* object, CandyType type) {
    // Most cases come from OWN_CANDY_CLASSES, which HasOwnClass expands too, so the two agree on
    // every kind in the table. The butterfly and the flying fusions are written out by hand in
    // both methods and have to be changed together.
    switch (type) {
// Each table row becomes a case that adds its class without arguments, so the class's own
// constructor has to supply the kind, as OvenCandy does with CandyType_Oven. RescueCandy stands in
// two rows and is not told here which of them it was made for.
#define ADD_OWN(kind, Class) \
    case CandyType::kind:    \
        return object->AddComponent<Class>();
        OWN_CANDY_CLASSES(ADD_OWN)
#undef ADD_OWN
        // One template shows the butterfly and the flying fusions; the data gives the kind.
        case CandyType::CandyType_Butterfly:
        case CandyType::Fusion_WidthFlying:
        case CandyType::Fusion_HeightFlying:
        case CandyType::Fusion_FlyingBomb:
            // The kind is passed in because one class serves four kinds. When kinds share a pool
            // key, this is the kind the template was registered for, which may differ from the one
            // later asked for.
            return object->AddComponent<ButterflyCandy>(type);
        // Catches a kind that passes IsPlaceableKind but has no table row, so its object still
        // carries a Candy component.
        default:
            return object->AddComponent<StandInCandy>(type);
    }
}

}  // namespace

// Gives the candy pool object, or the manager's own object while there is no candy pool object.
engine::GameObject* PieceFactory::PoolRoot() {
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    engine::GameObject* root = pools->GetCandyPoolObj();
    return root ? root : pools->gameObject();
}

// Kinds with the same resource name in the table get the same key, and with it one template and
// one pool. A kind without an entry gets a key made from its number: for the oven, 71, that would
// be Candy71.
std::string PieceFactory::PoolKey(CandyType type) {
    const auto& table = CandyConstData::cDicCandyPrefabResourceName;
    const auto it = table.find(type);
    // Kinds that share a template (20 and 21) are pooled apart, each with its own class.
    if (it != table.end() && type != CandyType::CandyType_RescueCandyInCage) return it->second;
    return "Candy" + std::to_string(static_cast<int>(type));
}

// Both tests are needed: IsKnownKind alone would let the 2x2 nodes through, and IsKeyOnly alone
// would accept numbers that name no kind.
bool PieceFactory::IsPlaceableKind(CandyType type) {
    return !IsKeyOnly(type) && IsKnownKind(type);
}

// Looks at the class cases only and does not ask whether the kind is placeable. False means that
// AddCandyComponent would fall back to StandInCandy.
bool PieceFactory::HasOwnClass(CandyType type) {
    switch (type) {
#define IS_OWN(kind, Class) case CandyType::kind:
        OWN_CANDY_CLASSES(IS_OWN)
#undef IS_OWN
        case CandyType::CandyType_Butterfly:
        case CandyType::Fusion_WidthFlying:
        case CandyType::Fusion_HeightFlying:
        case CandyType::Fusion_FlyingBomb:
            return true;
        default:
            return false;
    }
}

// The maker behind each template registered below. It names the object after its pool key and
// returns null for a kind that may not be a piece.
engine::GameObject* PieceFactory::MakeObject(CandyType type, engine::GameObject* parent) {
    if (!IsPlaceableKind(type)) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(PoolKey(type), parent);
    // A new object starts inactive; TakeCandy switches it on when it hands the piece out.
    object->SetActive(false);
    auto* collider = object->AddComponent<engine::ui::BoxCollider>();
    // The size is set by hand to one board cell, the same for every kind.
    collider->autoFromWidget = false;
    collider->size = {Candy::kCellWidth, Candy::kCellHeight};
    AddCandyComponent(object, type);
    CandyTileLook::AttachTo(object);
    return object;
}

// Can be run again without harm, since keys that already have a template are passed over.
void PieceFactory::RegisterTemplates() {
    // Kinds in value order, so a template that several kinds share is built as the lowest of them.
    for (int value = 0; value <= kHighestKind; ++value) {
        // The loop includes kHighestKind itself, and a kind numbered above it would get no
        // template. Numbers that name no kind drop out at the next test.
        const auto type = static_cast<CandyType>(value);
        if (!IsPlaceableKind(type)) continue;
        std::string key = PoolKey(type);
        // When two kinds share a key, the lower one has registered it by now and the higher one is
        // skipped, so objects for both come from the lower kind's maker.
        if (ViewTemplates::Has(key)) continue;
        // The maker captures type by value because it runs later, when the loop variable is gone.
        ViewTemplates::Register(std::move(key),
                                [type](engine::GameObject* parent) { return MakeObject(type, parent); });
    }
}

// Returns an active piece that knows its pool key, or null when the kind is refused or the pool
// gives no object. No data is set here, so a piece from a shared template may still report another
// kind than the one asked for.
Candy* PieceFactory::TakeCandy(CandyType type) {
    if (!IsPlaceableKind(type)) return nullptr;
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    const std::string key = PoolKey(type);
    Candy* candy = pools->GetNumberedObject<Candy>(key);
    if (!candy) return nullptr;
    candy->gameObject()->SetActive(true);
    // ReturnCandy relies on this key, because the kind alone may not lead back to the pool the
    // piece came from. A reused piece that already has the right key skips the write.
    if (candy->GetPoolKey() != key) candy->SetPoolKey(key);
    return candy;
}

void PieceFactory::ReturnCandy(Candy* candy) {
    if (!candy) return;
    engine::GameObject* object = candy->gameObject();
    const CandyType kind = candy->GetCandyType();
    GameObjectPool* pool = GameObjectPool::PeekInstance();
    // The key the piece was taken under (one template may serve two kinds).
    std::string kindKey;
    // A piece without a stored key, such as one that never went through TakeCandy, gets one worked
    // out from its kind. kindKey is declared outside the expression so that key can refer to it
    // for the rest of the method.
    const std::string& key = candy->GetPoolKey().empty() ? (kindKey = PoolKey(kind)) : candy->GetPoolKey();
    // A piece already back in its pool is not returned again: a second return would put it in
    // the waiting stack twice and hand one object out to two cells.
    if (object && pool) {
        const GameObjectPool::UsedSet* used = pool->GetUsedList(key);
        // With no pool, or no used list for this key, there is nothing to check against and the
        // return goes ahead.
        if (used && !used->contains(object->LifeToken().get())) return;
    }
    // Resetting comes after the check, so a piece already waiting in the pool is left untouched,
    // and before the return, so it is reset by the time it goes back. It also runs for a piece
    // that has no object.
    candy->DataReset();
    if (!object) return;
    if (ObjPoolManager* pools = ObjPoolManager::GetInstance()) {
        pools->ReturnNumberedObject(key, object);
    } else {
        // Without a pool manager there is nowhere to put the object, so it is only hidden.
        object->SetActive(false);
    }
}
