#pragma once

#include <map>
#include <memory_resource>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectType.h"
#include "pieces/CandyType.h"

class Candy;

// The game's object pools: sizes and fills the pools of GameObjectPool for the lobby and before
// each stage, and hands out and takes back pooled objects (pieces, flying copies, shadows,
// skeletal animations, other object templates). Objects are made by name: object templates
// from the code template registry (ViewTemplates), skeletal objects of the skeletons the
// animation table lists. Waiting objects sit switched off under "CandyPool".
//
// A scene component: the in-game scene carries one (Create), the lobby another. GetInstance
// gives the cached instance while it lives, else the first one in the loaded scenes; it never
// makes one. Runs without such a scene (tools, tests of the board alone) use Ensure.
class ObjPoolManager : public engine::Component {
public:
    // One pool size: the key is the piece kind's template name when it has one, else the key given.
    struct ObjPoolData {
        ObjPoolData(std::string key, CandyType type, int count);
        std::string _key;
        int _count = 0;
    };

    // Names of the scene objects the pools use.
    static constexpr const char* kCandyPool = "CandyPool";
    static constexpr const char* kFxRemoveCandyPool = "FxRemoveCandyPool";
    static constexpr const char* kTilePool = "TilePool";
    static constexpr const char* kGainScorePool = "GainScorePool";
    static constexpr const char* kFakeCandyPool = "FakeCandys";

    static ObjPoolManager* GetInstance();
    // Builds the pool manager's object ("ObjPoolManager") under parent (null: a root of the active
    // scene), with the pool parents as its children.
    static ObjPoolManager* Create(engine::GameObject* parent);
    // GetInstance, or a manager made on a persistent object when none is loaded.
    static ObjPoolManager* Ensure();

    void Awake() override;
    void OnDestroy() override;

    // ---- Makers: a switched-off object under this component's object, or null ----
    engine::GameObject* LoadSpine(const std::string& fileName);
    engine::GameObject* LoadPrefab(const std::string& fileName);

    // ---- Registering (each creates the pool or tops it up to size waiting objects) ----
    bool AssignSpinePool(const std::string& key, int size);
    bool AssignPrefabPool(const std::string& key, int size);
    // Under the kind's template name; nothing for a kind without one.
    bool AssignPrefabPool(CandyType type, int size);
    void SetColorCandyRegisterObjectSize(int size);
    // Register at once with size + 1.
    void AddListWaitingLoadSpine(const std::string& fileName, int size);
    void AddListWaitingPrefabLoad(const std::string& fileName, int size);
    void AddListWaitingLoadEffect(EffectType effectType, int size);

    // ---- Taking (none of these moves the object; the callers place it) ----
    // A skeletal object by key (a pool of one is registered when the key yields nothing), put
    // under parent keeping its local placement, switched on; null when none can be had.
    engine::GameObject* GetObject(const std::string& key, engine::GameObject* parent);
    // A piece of the kind from the pool of its template name (registered when it yields
    // nothing), numbered for the board; still switched off and not re-parented. Null for a kind
    // without a template name.
    template <class T>
    T* GetObject(CandyType type) {
        const std::string* name = TemplateName(type);
        return name ? GetNumberedObject<T>(*name) : nullptr;
    }
    // The same take from the pool of a template name.
    template <class T>
    T* GetNumberedObject(const std::string& templateName) {
        engine::GameObject* object = TakeNumbered(templateName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The T of an object taken from the key's pool; registers nothing.
    template <class T>
    T* GetObject(const std::string& key) {
        engine::GameObject* object = TakeFromPool(key);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // ---- Returning ----
    // A piece by kind: its replay entry forgotten, switched off under "CandyPool", back to the
    // pool of the kind's template name (the empty key without one).
    void ReturnObject(CandyType type, engine::GameObject* object);
    // The same return to the pool of a template name.
    void ReturnNumberedObject(const std::string& templateName, engine::GameObject* object);
    // Any pooled object: tweens stopped, switched off under "CandyPool", back to the key's pool.
    bool ReturnObject(const std::string& key, engine::GameObject* object);

    // ---- Accessors ----
    engine::GameObject* GetCandyPoolObj() const { return _CandyPool.get(); }
    engine::GameObject* GetFakeCandyPoolObj() const { return _FakeCandyPool.get(); }
    engine::GameObject* fxRemoveCandyPoolx() const { return _FxRemoveCandyPool.get(); }
    // The pieces handed out by the numbered takes, by replay index.
    std::vector<Candy*> GetCandys() const;
    // An object template loaded under poolObject, switched off at local position zero, or null.
    engine::GameObject* LoadingAssetNoAsync(engine::GameObject* poolObject, const std::string& bundleName,
                                            const std::string& name);

    // ---- Set-up and release ----
    void FindPool();
    void InitLobbyPool();
    void InitIngamePool();
    // Destroys every pooled object of every key (the effect pools too) and forgets the replay map.
    void ReleasePool();

    // The steps of InitIngamePool, in order.
    void InitNormalCandyPool();
    void InitSpineAndPrefabPool();
    void InitGameModePool(int gameMode);
    void InitBlockTypePool();
    void InitIngameSpinePool();

    // {"pools": {key: {"waiting": n, "inUse": n}}} of every registered key, keys sorted.
    static nlohmann::ordered_json DumpPools();

    // The kind's template name, or null.
    static const std::string* TemplateName(CandyType type);

private:
    using Loader = engine::GameObject* (ObjPoolManager::*)(const std::string&);
    bool AssignPool(const std::string& key, int size, Loader load);
    engine::GameObject* TakeFromPool(const std::string& key);
    engine::GameObject* TakeNumbered(const std::string& templateName);
    engine::GameObject* PoolParent() const;
    void ApplyPoolSizes(const std::vector<ObjPoolData>& sizes);

    static inline engine::Ref<ObjPoolManager> instance;

    engine::Ref<engine::GameObject> _CandyPool;
    engine::Ref<engine::GameObject> _FxRemoveCandyPool;
    engine::Ref<engine::GameObject> _FakeCandyPool;
    // Nodes of the replay map come from this pool, so taking and returning pieces in play
    // allocates nothing once the map has held as many pieces.
    std::pmr::unsynchronized_pool_resource _replayNodes;
    std::pmr::map<int, engine::Ref<Candy>> _dicCandyReplayData{&_replayNodes};
    // Numbers for runs without a stage controller.
    int _fallbackCandyIndex = 0;
    int _fallbackReplayIndex = 0;
};
