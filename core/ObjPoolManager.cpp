/*
 * Fills the shared GameObjectPool for the lobby and the board, hands objects out of it and parks
 * them again when they come back. The Init methods register keys with a size and a loader, either
 * for spine assets or for prefab templates. GetObject and TakeNumbered take by key and register a
 * missing key on demand. Objects taken through TakeNumbered that hold a Candy are also entered in
 * a replay map, which GetCandys reads and ReturnNumberedObject clears entry by entry. ReleasePool
 * drops the registrations and that map, and it runs when the manager is destroyed.
 */
#include "core/ObjPoolManager.h"

#include <algorithm>

#include "board/IngameObjectFileName.h"
#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "board/StageManager.h"
#include "core/CandyConstData.h"
#include "core/GameObjectPool.h"
#include "core/IngameConstData.h"
#include "core/LocalData.h"
#include "core/ObjPoolTemplates.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectManager.h"
#include "fx/FxPool.h"
#include "pieces/Candy.h"
#include "ui/ViewTemplates.h"

using engine::GameObject;
using enum CandyType;
using Names = IngameObjectFileName;

namespace {

// A type without an entry gives a static empty string, so the returned reference stays valid.
// LoadSpine answers an empty name with null, so such a type yields no object.
const std::string& SpineName(CandyType type) {
    static const std::string none;
    const auto& table = CandyConstData::cDicCandySpineResourceName;
    const auto it = table.find(type);
    return it == table.end() ? none : it->second;
}

// The pool parent named name: under the manager's own object first, else anywhere loaded.
GameObject* FindPoolObject(const GameObject* self, const char* name) {
    if (GameObject* own = self->FindDeep(name)) return own;
    return engine::World::Current().FindObject(name);
}

}  // namespace

// A type that has a template name overrides the key passed in; the key counts just for types
// without one. A row with CandyType_Popcorn therefore lands under popcorn's template name.
ObjPoolManager::ObjPoolData::ObjPoolData(std::string key, CandyType type, int count)
    : _key(std::move(key)), _count(count) {
    if (const std::string* name = TemplateName(type)) _key = *name;
}

const std::string* ObjPoolManager::TemplateName(CandyType type) {
    const auto& table = CandyConstData::cDicCandyPrefabResourceName;
    const auto it = table.find(type);
    return it == table.end() ? nullptr : &it->second;
}

// ---- Instance ----

ObjPoolManager* ObjPoolManager::GetInstance() {
    // A null reference leads to a search of the loaded world, and the result is kept. When the
    // search finds no manager, null is stored and the next call searches again.
    if (ObjPoolManager* alive = instance.get()) return alive;
    instance = engine::World::Current().FindObjectOfType<ObjPoolManager>();
    return instance.get();
}

// The pool children are made before the component is added, so they already exist whenever Awake
// runs FindPool and looks them up by name.
ObjPoolManager* ObjPoolManager::Create(GameObject* parent) {
    GameObject* object = GameObject::Create("ObjPoolManager", parent);
    for (const char* name : {kCandyPool, kFxRemoveCandyPool, kTilePool, kGainScorePool, kFakeCandyPool})
        GameObject::Create(name, object);
    return object->AddComponent<ObjPoolManager>();
}

ObjPoolManager* ObjPoolManager::Ensure() {
    // A manager that is already there is returned as it is. One made here has no parent and is
    // kept across scene loads.
    if (ObjPoolManager* found = GetInstance()) return found;
    ObjPoolManager* made = Create(nullptr);
    engine::DontDestroyOnLoad(made->gameObject());
    return made;
}

void ObjPoolManager::Awake() {
    // The newest manager serves: a scene's own one takes over from one made for a run without it.
    instance = this;
    ObjPoolTemplates::RegisterPlaceholders();
    FindPool();
}

void ObjPoolManager::OnDestroy() {
    ReleasePool();
    // An older manager may be destroyed after a newer one has taken over in Awake; the comparison
    // keeps the newer one's reference in place.
    if (instance.get() == this) instance.reset();
}

// ---- Makers ----

GameObject* ObjPoolManager::LoadSpine(const std::string& fileName) {
    // An unknown asset is refused before anything is built. The finished object is inactive and
    // sits under the manager until GetObject activates it.
    if (fileName.empty() || !engine::anim::AnimationTable::HasAsset(fileName)) return nullptr;
    GameObject* made = FxPool::LoadSpineObject(fileName, gameObject());
    if (made) made->SetActive(false);
    return made;
}

GameObject* ObjPoolManager::LoadPrefab(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    GameObject* made = ViewTemplates::Build(fileName, gameObject());
    if (made) made->SetActive(false);
    return made;
}

// ---- Registering ----

bool ObjPoolManager::AssignPool(const std::string& key, int size, Loader load) {
    // The loader is handed to the pool and can be called later, so it holds a reference that can
    // be tested instead of a bare this. Once the manager is gone the loader gives null.
    const engine::Ref<ObjPoolManager> self(this);
    return GameObjectPool::GetInstance()->RegisterObject(
        key,
        [self, load](const std::string& name) -> GameObject* {
            ObjPoolManager* manager = self.get();
            return manager ? (manager->*load)(name) : nullptr;
        },
        size);
}

bool ObjPoolManager::AssignSpinePool(const std::string& key, int size) {
    return AssignPool(key, size, &ObjPoolManager::LoadSpine);
}

bool ObjPoolManager::AssignPrefabPool(const std::string& key, int size) {
    return AssignPool(key, size, &ObjPoolManager::LoadPrefab);
}

// A type without a template name registers nothing and returns false, which lets
// InitNormalCandyPool list such types without a check of its own.
bool ObjPoolManager::AssignPrefabPool(CandyType type, int size) {
    const std::string* name = TemplateName(type);
    return name && AssignPrefabPool(*name, size);
}

void ObjPoolManager::SetColorCandyRegisterObjectSize(int size) {
    AssignPrefabPool(CandyType_Color, size);
}

void ObjPoolManager::AddListWaitingLoadSpine(const std::string& fileName, int size) {
    // One more than asked is registered: a request for 4 asks the pool for 5. The prefab and
    // effect variants below add the same spare.
    AssignSpinePool(fileName, size + 1);
}

void ObjPoolManager::AddListWaitingPrefabLoad(const std::string& fileName, int size) {
    AssignPrefabPool(fileName, size + 1);
}

void ObjPoolManager::AddListWaitingLoadEffect(EffectType effectType, int size) {
    // Effects are pooled by the EffectManager, not under this class's loaders. Without an
    // EffectManager the request is dropped.
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->AssignEffectPool(effectType, size + 1);
}

// ---- Taking ----

GameObject* ObjPoolManager::TakeFromPool(const std::string& key) {
    GameObjectPool* pool = GameObjectPool::PeekInstance();
    return pool ? pool->GetObject(key) : nullptr;
}

GameObject* ObjPoolManager::GetObject(const std::string& key, GameObject* parent) {
    GameObject* object = TakeFromPool(key);
    if (!object) {
        // A miss is retried once, with the key registered as a spine asset. A prefab template's
        // key has to be registered beforehand to be found here.
        AssignSpinePool(key, 1);
        object = TakeFromPool(key);
    }
    if (!object) return nullptr;
    object->SetParent(parent, false);
    object->SetActive(true);
    return object;
}

// Unlike GetObject, this neither parents nor activates the object; the caller has to do both. A
// miss is retried with the prefab loader.
GameObject* ObjPoolManager::TakeNumbered(const std::string& templateName) {
    GameObject* object = TakeFromPool(templateName);
    if (!object) {
        AssignPrefabPool(templateName, 1);
        object = TakeFromPool(templateName);
    }
    if (!object) return nullptr;
    // Every take draws a board number, whatever the caller asks of the object.
    StageManager* stage = StageManager::PeekInstance();
    // Without a stage the manager's own counters supply the numbers. An object without a Candy
    // uses up a board number but no replay number. With both counters at 4, taking a candy, a
    // plain object and a candy gives the candies board numbers 5 and 7 and replay numbers 5 and 6.
    const int index = stage ? stage->GetAddCandyIndex() : ++_fallbackCandyIndex;
    if (Candy* candy = object->GetComponent<Candy>()) {
        const int replayIndex = stage ? stage->GetAddReplayIndex() : ++_fallbackReplayIndex;
        candy->SetIndex(index);
        candy->SetReplayIndex(replayIndex);
        // When a replay number comes round again, the newly taken candy replaces the earlier
        // entry.
        _dicCandyReplayData.insert_or_assign(replayIndex, engine::Ref<Candy>(candy));
    }
    return object;
}

// ---- Returning ----

GameObject* ObjPoolManager::PoolParent() const {
    // If the candy pool object was not found or no longer exists, returned objects are parked
    // under the manager itself.
    GameObject* pool = _CandyPool.get();
    return pool ? pool : gameObject();
}

// A type without a template name still goes through the full return, so the object is hidden and
// its replay entry is removed.
void ObjPoolManager::ReturnObject(CandyType type, GameObject* object) {
    const std::string* name = TemplateName(type);
    static const std::string none;
    ReturnNumberedObject(name ? *name : none, object);
}

void ObjPoolManager::ReturnNumberedObject(const std::string& templateName, GameObject* object) {
    const engine::Ref<GameObject> ref(object);
    if (ref) {
        // The replay entry is erased while the candy still carries its number. TakeNumbered writes
        // a new one on the next take, and the old entry could then no longer be found through the
        // candy.
        if (const Candy* candy = object->GetComponent<Candy>())
            _dicCandyReplayData.erase(candy->GetReplayInde());
        object->SetActive(false);
        object->SetParent(PoolParent(), false);
    }
    // The pointer is read from the reference again, so an object destroyed during the steps above
    // reaches the pool as null and not as a dangling pointer.
    if (GameObjectPool* pool = GameObjectPool::PeekInstance()) pool->ReturnObject(templateName, ref.get());
}

// Returns an object under a plain key and leaves the replay map alone, so candies from
// TakeNumbered belong in ReturnNumberedObject. The result is false when there is no pool.
bool ObjPoolManager::ReturnObject(const std::string& key, GameObject* object) {
    const engine::Ref<GameObject> ref(object);
    if (ref) {
        // Running tweens are stopped first, since they could otherwise go on changing an object
        // that is parked or already taken again.
        engine::ui::Tweens::Kill(object);
        object->SetActive(false);
        object->SetParent(PoolParent(), false);
    }
    GameObjectPool* pool = GameObjectPool::PeekInstance();
    return pool && pool->ReturnObject(key, ref.get());
}

// ---- Accessors ----

std::vector<Candy*> ObjPoolManager::GetCandys() const {
    std::vector<Candy*> candies;
    // Candies that have been destroyed without being returned are skipped, but their entries are
    // not erased here.
    for (const auto& [index, ref] : _dicCandyReplayData)
        if (Candy* candy = ref.get()) candies.push_back(candy);
    return candies;
}

// Builds a new object directly under poolObject, bypassing the pool, so there is no key to return
// it under. The bundle name is ignored. The object starts inactive at its parent's origin.
GameObject* ObjPoolManager::LoadingAssetNoAsync(GameObject* poolObject, const std::string& /*bundleName*/,
                                                const std::string& name) {
    if (name.empty()) return nullptr;
    GameObject* made = ViewTemplates::Build(name, poolObject);
    if (!made) return nullptr;
    made->SetActive(false);
    made->SetLocalPosition(engine::Vector3::Zero());
    return made;
}

// ---- Set-up and release ----

void ObjPoolManager::FindPool() {
    // InitIngamePool runs this again after Awake, so parents that have appeared or been replaced
    // since then are picked up.
    const GameObject* self = gameObject();
    _CandyPool = FindPoolObject(self, kCandyPool);
    _FxRemoveCandyPool = FindPoolObject(self, kFxRemoveCandyPool);
    // The tile and score-label parents are looked up as the scene has them; nothing uses them yet.
    (void)FindPoolObject(self, kTilePool);
    (void)FindPoolObject(self, kGainScorePool);
    _FakeCandyPool = FindPoolObject(self, kFakeCandyPool);
}

// Each row goes in as a prefab under the key its constructor settled on, in list order. Spine
// pools need AssignSpinePool.
void ObjPoolManager::ApplyPoolSizes(const std::vector<ObjPoolData>& sizes) {
    for (const ObjPoolData& size : sizes)
        AssignPrefabPool(size._key, size._count);
}

void ObjPoolManager::InitLobbyPool() {
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    // The ladybug spine is prepared just while the crown has time left. If it is needed otherwise,
    // GetObject registers it on demand.
    if (crown && crown->leftTime() > 0) AssignSpinePool("Triple_ladybug", 1);
    AssignSpinePool("start_popup_front", 1);
    AssignSpinePool("start_popup_back", 1);
}

// Without a stage manager the mode pools are skipped and InitBlockTypePool returns at once; the
// general candy, effect and spine pools are still registered.
void ObjPoolManager::InitIngamePool() {
    FindPool();
    InitNormalCandyPool();
    InitSpineAndPrefabPool();
    const StageManager* stage = StageManager::PeekInstance();
    if (stage) InitGameModePool(static_cast<int>(stage->GetStageInfo().GetGameMode()));
    InitBlockTypePool();
    InitIngameSpinePool();
}

// A size of 0 still registers the key with its prefab loader. InitBlockTypePool asks again for
// some of these with counts from the stage: popcorn has 0 here and the number of popcorn box slots
// there.
void ObjPoolManager::InitNormalCandyPool() {
    static const std::vector<std::pair<CandyType, int>> kSizes = {
        {CandyType_Color, 1},
        {CandyType_FixedCandy, 0},
        {CandyType_NonVisible, 0},
        {CandyType_RescueCandy, 0},
        {CandyType_WidthDestroyer, 10},
        {CandyType_HeightDestroyer, 10},
        {CandyType_Bomb, 5},
        {CandyType_Balloon, 5},
        {CandyType_LeftDestroyer, 10},
        {CandyType_RightDestroyer, 10},
        {CandyType_TopDestroyer, 10},
        {CandyType_BottomDestroyer, 10},
        {CandyType_Monster_SnowMan, 0},
        {CandyType_Twice, 0},
        {CandyType_Rock, 0},
        {CandyType_BigFiveColor, 0},
        {CandyType_Ice, 0},  // no template: no pool
        {CandyType_Butterfly, 20},
        {CandyType_BeachVolleyball, 0},
        {CandyType_BigMonsterEgg, 0},
        {CandyType_BigMonsterEggNull, 0},
        {CandyType_Popcorn, 0},
        {CandyType_PopcornBox, 0},
        {CandyType_Box, 0},
        {CandyType_Windmill, 0},
        {CandyType_Clam, 0},
        {CandyType_Bamboo, 0},
        {CandyType_HotAirBalloon, 0},
        {CandyType_NewSnowman, 0},
        {CandyType_BadBlock, 0},
        {CandyType_Flower, 0},
        {CandyType_Carrot, 0},
        {CandyType_StandColor, 0},
        {CandyType_NewBigSnowman, 0},
        {CandyType_Cheese, 0},
    };
    for (const auto& [type, size] : kSizes)
        AssignPrefabPool(type, size);
    ApplyPoolSizes({{Names::cShadowCandy, CandyType_Empty, 15},
                    {Names::cShadowNormal, CandyType_Empty, 15},
                    {Names::cLineEffect, CandyType_Empty, 10}});
}

// Some keys here repeat those of InitNormalCandyPool: the line effect asks for 10 there and 3
// here. How repeated requests combine is up to GameObjectPool::RegisterObject.
void ObjPoolManager::InitSpineAndPrefabPool() {
    ApplyPoolSizes({{Names::cGainScoreLabel, CandyType_Empty, 1},
                    {Names::cCandyName_Ice, CandyType_Empty, 1},
                    {Names::cCandyName_Prezel, CandyType_Empty, 1},
                    {Names::cLineEffect, CandyType_Empty, 3},
                    {Names::cTileMap, CandyType_Empty, 1},
                    {Names::cButterflyFakeCandy, CandyType_Empty, 10}});
    // A candy's spine is pooled apart from its prefab, under the spine's own name. The butterfly
    // asks for 20 prefabs in InitNormalCandyPool and 50 spines here.
    AssignSpinePool(SpineName(CandyType_Color), 10);
    AssignSpinePool(SpineName(CandyType_Butterfly), 50);
}

// The mode arrives as an int and is cast back to GameMode. A mode outside the four cases adds no
// pools, and the general ones still serve it.
void ObjPoolManager::InitGameModePool(int gameMode) {
    switch (static_cast<GameMode>(gameMode)) {
        case GameMode::GAMEMODE_NORMAL:
            AssignPrefabPool(Names::cMissionFakeCandy, 60);
            AssignSpinePool(Names::cCharacter_clear_normal, 1);
            break;
        case GameMode::GAMEMODE_EARTHQUAKE:
            AssignSpinePool(Names::cCharacter_clear_earthquake, 1);
            break;
        case GameMode::GAMEMODE_BALANCE:
            AssignSpinePool(Names::cCharacter_clear_balance, 1);
            break;
        case GameMode::GAMEMODE_KILLGUARDIAN:
            AssignSpinePool(Names::cCha_Boss_bird, 1);
            AssignSpinePool(Names::cGimmickBlockRainbow, 1);
            ApplyPoolSizes({{Names::cShadowCandy, CandyType_Empty, 15},
                            {Names::cBossAttactFakeCandy, CandyType_Empty, 60},
                            {Names::cMissionFakeCandy, CandyType_Empty, 10}});
            AssignSpinePool(Names::cCharacter_clear_bose, 1);
            break;
        default:
            break;
    }
}

void ObjPoolManager::InitBlockTypePool() {
    const StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    // Phases are read from index 0 until GetPhaseInfo returns null. Each phase with big monsters
    // makes its own request, so two such phases ask for 4 birds and 2 shadows twice.
    for (int phase = 0; const PhaseInfo* info = stage->GetPhaseInfo(phase); ++phase) {
        if (info->GetBigMonsterMatrixVec().empty()) continue;
        AssignSpinePool(Names::cCandyName_Bird, 4);
        AssignPrefabPool(Names::cShadowBird, 2);
    }
    // The stage gives a count for each candy type it can produce, and most cases below size their
    // pools by it. Types without a case keep what the earlier steps registered.
    for (const auto& [type, slots] : stage->GetDicPossibleCandyType()) {
        switch (type) {
            case CandyType_RescueCandy:
                AssignPrefabPool(Names::cShadowBread, slots);
                break;
            case CandyType_PopcornBox:
                // With 4 slots this asks for 10 fake candies, 4 popcorns and 4 shadows. The middle
                // row gets its key from the candy type.
                ApplyPoolSizes({{Names::cPopcornFakeCandy, CandyType_Empty, 10},
                                {"", CandyType_Popcorn, slots},
                                {Names::cShadowPopcorn, CandyType_Empty, slots}});
                break;
            case CandyType_Octopus:
                // The octopus case prepares beach volleyballs, one prefab and one spine for each
                // slot, beside a fixed 10 fake candies.
                ApplyPoolSizes({{Names::cOctopusFakeCandy, CandyType_Empty, 10},
                                {"", CandyType_BeachVolleyball, slots}});
                AssignSpinePool(SpineName(CandyType_BeachVolleyball), slots);
                break;
            case CandyType_NewSnowman:
            case CandyType_NewBigSnowman:
                // Both snowman types ask for a fixed 20 of each ice object, whatever their slot
                // count.
                AssignPrefabPool(Names::cCandyName_Ice, 20);
                AssignSpinePool(Names::cGimmick_ice, 20);
                break;
            case CandyType_Flower: {
                // Three butterflies are reserved for each flower slot, each with a prefab, a
                // spine, a shadow and a fake candy. With 4 slots, each of these four pools is
                // asked for 12.
                const int butterflies = 3 * slots;
                ApplyPoolSizes({{Names::cButterflyFakeCandy, CandyType_Empty, butterflies},
                                {Names::cShadowNormal, CandyType_Empty, butterflies},
                                {"", CandyType_Butterfly, butterflies}});
                AssignSpinePool(SpineName(CandyType_Butterfly), butterflies);
                break;
            }
            case CandyType_Monster_SnowMan:
                // Two more than the slot count: 3 slots ask for 5 ice prefabs and 5 ice spines.
                AssignPrefabPool(Names::cCandyName_Ice, slots + 2);
                AssignSpinePool(Names::cGimmick_ice, slots + 2);
                break;
            default:
                break;
        }
    }
}

void ObjPoolManager::InitIngameSpinePool() {
    AssignSpinePool(Names::cCharacter_clear_03, 1);
    for (const std::string& name : IngameConstData::cLstBalloonCandySpine)
        AssignSpinePool(name, 3);
    // InitLobbyPool registers the same two popup spines; asking here as well covers a board that
    // starts without the lobby pools.
    AssignSpinePool("start_popup_front", 1);
    AssignSpinePool("start_popup_back", 1);
}

// After this a key has to be registered again before it can serve; GetObject and TakeNumbered do
// that on demand with a size of 1. Clearing the map leaves GetCandys empty until the next numbered
// take.
void ObjPoolManager::ReleasePool() {
    if (GameObjectPool* pool = GameObjectPool::PeekInstance()) pool->AllDeregisterObject();
    _dicCandyReplayData.clear();
}

nlohmann::ordered_json ObjPoolManager::DumpPools() {
    nlohmann::ordered_json pools = nlohmann::ordered_json::object();
    if (const GameObjectPool* pool = GameObjectPool::PeekInstance()) {
        std::vector<std::string> keys = pool->GetPoolTypes();
        // An ordered_json keeps insertion order, so sorting the keys first makes the dump
        // independent of the order in which the pool lists them.
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys)
            pools[key] = {{"waiting", pool->GetWaitingCount(key)}, {"inUse", pool->GetUserCount(key)}};
    }
    // The nested braces form an object with the single member "pools", which is empty when there
    // is no pool. A key with 2 waiting and 1 in use appears as {"waiting": 2, "inUse": 1}.
    return {{"pools", std::move(pools)}};
}
