#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cSingletonObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "fx/EffectControl.h"
#include "fx/EffectType.h"
#include "pieces/CandyType.h"

class StageInfo;
class PhaseInfo;
class SpineVolatile;

// How big a preset effect pool is made.
struct IngameEffectState {
    explicit IngameEffectState(int size = 0) : _poolSize(size) {}
    int _poolSize = 0;
};

// An effect that follows a transform until its record is deleted. Ids come from one counter
// for the whole run: the first is 1 and they never repeat.
struct EffectTraceObject {
    static inline int index = 0;

    int id = 0;
    engine::Ref<EffectControl> _effect;
    engine::Ref<engine::GameObject> _obj;
};

// Plays every visual effect of the game by name. A persistent manager (made on first use, kept
// across scene loads) whose own object is the parent under which idle pooled effects wait,
// inactive. Effects come from the keyed GameObjectPool (key: the effect's member name, maker:
// PoolLoadEffect) or are made one at a time (PlayEffect); every played effect carries an
// EffectControl, which ends it. The trace gets an "fx" event with the effect's name per play.
class EffectManager : public cSingletonObject<EffectManager> {
public:
    // What the stage pools read of the stage being played; the stage controller plugs these in.
    // Unset hooks read as a normal stage without phases.
    struct StageQueries {
        std::function<const StageInfo*()> getStageInfo;
        // The phase of that index, null past the last.
        std::function<const PhaseInfo*(int)> getPhaseInfo;
        // Each piece type the stage's records can put on the board, with the count they add up.
        std::function<std::map<CandyType, int>()> getDicPossibleCandyType;
    };
    static void SetStageQueries(StageQueries queries);
    // Where effect objects come from: the resource loader plugs its own in (a new object under
    // the parent, or null); without one every effect is its code template.
    using EffectLoader =
        std::function<engine::GameObject*(const std::string& name, engine::GameObject* parent)>;
    static void SetEffectLoader(EffectLoader loader);

    EffectManager();

    // Pooled play: takes an object of the effect's pool (registering a pool of 1 when there is
    // none), puts it under trmParent keeping its local placement, at pos (world or local), sets
    // its sorting order and layer, and holds its start back by playDelayTime seconds of game
    // time. Null when the effect cannot be made.
    EffectControl* PlayPoolEffect(EffectType effectName, engine::GameObject* trmParent, engine::Vector3 pos,
                                  const std::string& layerName = "", int sortingOrder = 0, bool world = false,
                                  bool autoDelete = true, float playDelayTime = 0.0f);
    // Instance play: a new object of the effect under trm keeping its world placement, at the
    // world position worldPos. Null when the effect cannot be made.
    EffectControl* PlayEffect(EffectType type, engine::GameObject* trm, engine::Vector3 worldPos,
                              const std::string& layerName, int sortingOrder, bool autoDelete = true,
                              float playDelayTime = 0.0f);
    EffectControl* PlayEffect(const std::string& fileName, engine::GameObject* trm, engine::Vector3 worldPos,
                              const std::string& layerName, int sortingOrder, bool autoDelete = true,
                              float playDelayTime = 0.0f);
    // The same at a local position; the EffectType form also names the object after the effect.
    EffectControl* PlayEffectLocalPos(EffectType type, engine::GameObject* trm, engine::Vector3 localPos,
                                      const std::string& layerName, int sortingOrder, bool autoDelete = true,
                                      float playDelayTime = 0.0f);
    EffectControl* PlayEffectLocalPos(const std::string& fileName, engine::GameObject* trm,
                                      engine::Vector3 localPos, const std::string& layerName,
                                      int sortingOrder, bool autoDelete = true, float playDelayTime = 0.0f);

    // Deactivates the object, gives it back to the key's pool and puts it under the manager
    // keeping its local placement. An object that is not out of that pool (returned already,
    // or never taken from it) is only deactivated and moved.
    void ReturnObject(const std::string& key, engine::GameObject* obj);
    // Ends a played effect now: a pooled one goes back to its pool, any other is destroyed.
    // Nothing for a handle whose effect is gone.
    static void RemoveEffect(EffectControl* effect);
    // Fills the effect's pool up to size waiting objects (objects in use are not counted); does
    // nothing when that many wait already, so a size of 0 makes nothing.
    void AssignEffectPool(EffectType key, int size);

    // The effect follows the transform's world position every frame until DeleteTraceEffect.
    int SetTraceEffect(EffectControl* effect, engine::GameObject* trm);
    // Ends the following; the effect stops emitting after time seconds and removes itself.
    // An unknown id does nothing.
    void DeleteTraceEffect(int id, float time = 1.0f);

    // A one-shot skeletal animation under parent (keeping its local placement) or under the
    // manager (keeping its world placement), at position (world or local).
    SpineVolatile* StartVolatileSpine(const std::string& spineName, const std::string& animationName,
                                      const std::string& skinName, engine::Vector3 position,
                                      engine::GameObject* parent, float duration = 0.0f,
                                      bool isWorld = false);

    // The stage's pools: game mode, pieces, colours, then the presets; the manager takes the
    // UI root's scale.
    void InitIngamePool();
    // The lobby's pools, while the lady-bug crown event has time left.
    void InitLobbyPool();
    void Clear() {}
    void AutoRotation() {}

    // Inner steps, public for the pool and the tests.
    EffectControl* MakeControl(engine::GameObject* obj, const std::string& key, bool isAutoDelete,
                               bool isPoolManaged);
    engine::GameObject* PoolLoadEffect(const std::string& key);
    engine::GameObject* LoadEffectFile(const std::string& strAssetName, engine::GameObject* trnParent);
    void InitGameModePool();
    void InitCandyTypePool();
    void InitColorCandyPool();
    void LoadIngameEffectPool();

    const std::vector<std::pair<EffectType, IngameEffectState>>& presetPools() const {
        return _dicPoolEffect;
    }
    const std::vector<EffectTraceObject>& traceEffects() const { return _lstTraceEffect; }

    void Start() override {}
    void LateUpdate() override;

private:
    EffectControl* PlayInstance(const std::string& assetName, engine::GameObject* trm, engine::Vector3 pos,
                                bool worldPos, bool nameAfterAsset, const std::string& layerName,
                                int sortingOrder, bool autoDelete, float playDelayTime);
    void StartDelayed(EffectControl* control, float playDelayTime);
    engine::Routine OnEffectPaly(engine::Ref<EffectControl> control, uint64_t serial, float delayTIme);

    // The construction presets in table order (a map in name only: never changed).
    std::vector<std::pair<EffectType, IngameEffectState>> _dicPoolEffect;
    std::vector<EffectTraceObject> _lstTraceEffect;
};
