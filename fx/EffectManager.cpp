/*
 * Plays visual effects, either from objects kept waiting in a keyed pool or from new ones built
 * for a single play. Both paths load through LoadEffectFile, place the object, attach an
 * EffectControl through MakeControl, set order and layer, and then hold the start back if a delay
 * was given. RemoveEffect later uses the pool flag stored by MakeControl to choose between
 * returning and destroying. The stage hooks and the effect loader are process-wide settings, to be
 * plugged in before the pools are filled. InitIngamePool and InitLobbyPool fill pools ahead of
 * play, and LateUpdate moves the effects that follow another object.
 */
#include "fx/EffectManager.h"

#include <algorithm>

#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "core/GameObjectPool.h"
#include "core/LocalData.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectTemplates.h"
#include "fx/SpineVolatile.h"
#include "pieces/MissionKey.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using E = EffectType;

namespace {

// Function-local static, so the hooks can be set before a manager exists and stay in place
// whichever manager instance reads them.
EffectManager::StageQueries& Queries() {
    static EffectManager::StageQueries queries;
    return queries;
}

// One string serves as pool key, asset name for the loader, and name in the trace. A play and its
// later return must use the same key, or the used-list lookup in ReturnObject will not find the
// object.
std::string KeyOf(EffectType type) {
    return std::string(EffectTypeName(type));
}

// Checks the switch first so that no JSON is built while tracing is off. The delay field is
// present only for a positive delay: a play held back 0.5 s reports delay 0.5, an immediate one
// has no such field.
void TracePlay(const std::string& name, bool pooled, int sortingOrder, float delay) {
    if (!engine::Trace::Enabled()) return;
    nlohmann::json fields{{"name", name}, {"pool", pooled}, {"order", sortingOrder}};
    // A held-back start: the seconds of game time until it shows.
    if (delay > 0.0f) fields["delay"] = delay;
    engine::Trace::Event("fx", fields);
}

// One pool request. A negative size is resolved in InitCandyTypePool; the boss list in
// InitGameModePool passes sizes straight on, so it must hold real counts.
struct Sized {
    EffectType type;
    int size;  // -1: the piece count of the stage
};

// Pools by piece type; sizes of -1 take the stage's count for the type.
const std::vector<std::pair<std::vector<CandyType>, std::vector<Sized>>>& PiecePools() {
    using C = CandyType;
    // A row applies when the piece type is in its first list. An effect may stand in several rows,
    // as fx_orangeblock_explo does for Octopus and BeachVolleyball. Requests are not added up,
    // because AssignEffectPool fills up to a size: counts of 4 and 6 give 6 waiting objects, in
    // either order.
    static const std::vector<std::pair<std::vector<CandyType>, std::vector<Sized>>> table = {
        {{C::CandyType_Twice}, {{E::broken_X2, -1}, {E::broken_X2_01, -1}}},
        {{C::CandyType_Rock}, {{E::broken_acorn, -1}}},
        {{C::CandyType_PopcornBox}, {{E::fx_popcorn_shot, -1}}},
        {{C::CandyType_Windmill}, {{E::fx_WindVane_explo, -1}}},
        {{C::CandyType_Clam}, {{E::fx_Plant_trap_step_01, -1}, {E::fx_Plant_trap_step_02, -1}}},
        {{C::CandyType_CanBox},
         {{E::fx_lemon_box_explosion, -1}, {E::fx_lemon_box_damage_001, -1}, {E::fx_lemon_shot_glow_01, -1}}},
        {{C::CandyType_GlassCup},
         {{E::fx_JuiceCup_001, -1},
          {E::fx_JuiceCup_002_blue, 5},
          {E::fx_JuiceCup_002_green, 5},
          {E::fx_JuiceCup_002_pink, 5},
          {E::fx_JuiceCup_002_purple, 5},
          {E::fx_JuiceCup_002_red, 5},
          {E::fx_JuiceCup_002_yellow, 5},
          {E::fx_JuiceCup_002_Glass, -1}}},
        {{C::CandyType_Oven}, {{E::fx_oven_finish_Muffin_01, -1}}},
        {{C::CandyType_Octopus},
         {{E::fx_octo_canon_01, -1},
          {E::fx_octo_canon_02, -1},
          {E::fx_octo_canon_03, -1},
          {E::fx_orangeblock_explo, -1}}},
        {{C::CandyType_Corn},
         {{E::fx_corn_smash_01, -1}, {E::fx_corn_smash_02, -1}, {E::fx_corn_smash_03, -1}}},
        {{C::CandyType_Jewel}, {{E::fx_juwelry_explo_001, -1}}},
        {{C::CandyType_Honey}, {{E::fx_honey_01, -1}, {E::fx_honey_02, -1}}},
        {{C::CandyType_Bamboo},
         {{E::fx_bamboo_explo_01, -1}, {E::fx_bamboo_explo_1line, -1}, {E::fx_bamboo_explo_2line, -1}}},
        {{C::CandyType_HotAirBalloon}, {{E::fx_airballoon_001, -1}, {E::fx_airballoon_002, -1}}},
        {{C::CandyType_NewSnowman, C::CandyType_NewBigSnowman},
         {{E::fx_snowman_explo_001, -1},
          {E::fx_snowman_explo_002, -1},
          {E::fx_broken_ice_step_1, 16},
          {E::fx_broken_ice_step_2, 16}}},
        {{C::CandyType_BadBlock}, {{E::fx_rotten_block_01, -1}, {E::fx_rotten_block_02, -1}}},
        {{C::CandyType_Pierrot}, {{E::fx_Piero_box_explo, -1}, {E::fx_Piero_explo_shot, -1}}},
        {{C::CandyType_Flower},
         {{E::fx_Flower_Bud_01, -1}, {E::fx_Flower_Bud_02, -1}, {E::fx_Flower_Bud_03, -1}}},
        {{C::CandyType_Cheese},
         {{E::fx_cheese_explo_01, -1}, {E::fx_cheese_explo_02, -1}, {E::fx_cheese_explo_03, -1}}},
        {{C::CandyType_Pumpkin},
         {{E::fx_Pumpkin_smash_01, -1}, {E::fx_Pumpkin_smash_02, -1}, {E::fx_Pumpkin_p, -1}}},
        {{C::CandyType_StandColor},
         {{E::fx_lamp_change_001, -1},
          {E::fx_lamp_explo_01, -1},
          {E::fx_lamp_explo_02_blue, -1},
          {E::fx_lamp_explo_02_green, -1},
          {E::fx_lamp_explo_02_pink, -1},
          {E::fx_lamp_explo_02_purple, -1},
          {E::fx_lamp_explo_02_red, -1},
          {E::fx_lamp_explo_02_yellow, -1}}},
        {{C::CandyType_BeachVolleyball}, {{E::fx_orangeblock_explo, -1}}},
        {{C::CandyType_Box},
         {{E::fx_Wine_Barrel, -1}, {E::fx_Wine_Barrel_1line, -1}, {E::fx_Wine_Barrel_2line, -1}}},
        {{C::CandyType_Carrot},
         {{E::fx_radish_slices, -1},
          {E::fx_FlowerPot_explo_01_blue, -1},
          {E::fx_FlowerPot_explo_01_green, -1},
          {E::fx_FlowerPot_explo_01_pink, -1},
          {E::fx_FlowerPot_explo_01_purple, -1},
          {E::fx_FlowerPot_explo_01_red, -1},
          {E::fx_FlowerPot_explo_01_yellow, -1}}},
        {{C::CandyType_ColorBox},
         {{E::fx_Wine_Barrel_blue, 5},
          {E::fx_Wine_Barrel_green, 5},
          {E::fx_Wine_Barrel_pink, 5},
          {E::fx_Wine_Barrel_purple, 5},
          {E::fx_Wine_Barrel_red, 5},
          {E::fx_Wine_Barrel_yellow, 5}}},
        {{C::CandyType_Monster_SnowMan}, {{E::Ice_fan_2, 2}, {E::Ice_fan_3, 2}, {E::Ice_fan_2_a, 2}}},
    };
    return table;
}

// Small (5) and large (15) removal effects by colour.
bool ColorPools(ColorType color, EffectType& small, EffectType& large) {
    // The outputs are written only when the result is true. A colour without a case leaves them
    // untouched, so the caller must test the result before using them.
    switch (color) {
        case ColorType::ColorType_Green:
            small = E::block_v2_remove_green, large = E::block_v3_remove_green;
            return true;
        case ColorType::ColorType_Purple:
            small = E::block_v2_remove_purple, large = E::block_v3_remove_purple;
            return true;
        case ColorType::ColorType_Red:
            small = E::block_v2_remove_red, large = E::block_v3_remove_red;
            return true;
        // This colour takes the pink effects; the effect names and the colour names do not match
        // one to one.
        case ColorType::ColorType_Orenge:
            small = E::block_v2_remove_pink, large = E::block_v3_remove_pink;
            return true;
        case ColorType::ColorType_Yellow:
            small = E::block_v2_remove_yellow, large = E::block_v3_remove_yellow;
            return true;
        case ColorType::ColorType_Blue:
            small = E::block_v2_remove_blue, large = E::block_v3_remove_blue;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Replaces all three hooks together. A hook left empty in the new set becomes unset even if it was
// set before.
void EffectManager::SetStageQueries(StageQueries queries) {
    Queries() = std::move(queries);
}

// Only records the preset sizes; no effect object is built here. LoadIngameEffectPool turns the
// table into pools when a stage is set up.
EffectManager::EffectManager() {
    _dicPoolEffect = {
        {E::score_bubble_01, IngameEffectState(2)},
        {E::score_bubble_02, IngameEffectState(2)},
        {E::Ingame_mission_popup_01, IngameEffectState(1)},
        {E::Ingame_mission_popup_02, IngameEffectState(1)},
        {E::Ingame_mission_popup_03, IngameEffectState(1)},
        {E::ingame_item_fork_idle, IngameEffectState(0)},
        {E::ingame_item_fork_trail, IngameEffectState(20)},
        {E::ingame_item_fork_trail_single, IngameEffectState(12)},
        {E::score_star_01_01, IngameEffectState(1)},
        {E::score_star_01_02, IngameEffectState(1)},
        {E::score_star_02_01, IngameEffectState(1)},
        {E::score_star_02_02, IngameEffectState(1)},
        {E::hammer_shot, IngameEffectState(1)},
        {E::Item_colorbrush_green, IngameEffectState(1)},
        {E::Item_colorbrush_blue, IngameEffectState(1)},
        {E::Item_colorbrush_rainbow, IngameEffectState(1)},
        {E::Item_colorbrush_pink, IngameEffectState(1)},
        {E::Item_colorbrush_purple, IngameEffectState(1)},
        {E::Item_colorbrush_red, IngameEffectState(1)},
        {E::ingame_gimmick_effect, IngameEffectState(3)},
        {E::mission_board_effect_01, IngameEffectState(3)},
        {E::mission_board_effect_02, IngameEffectState(3)},
        {E::item_balloon_01, IngameEffectState(1)},
        {E::normal_happy_02, IngameEffectState(2)},
        {E::normal_happy_02_01, IngameEffectState(2)},
        {E::normal_happy_01, IngameEffectState(2)},
        {E::normal_happy_01_01, IngameEffectState(2)},
        {E::in_ui_check, IngameEffectState(4)},
        {E::result_popup_shine, IngameEffectState(1)},
        {E::fx_Clear_bg_light_2star, IngameEffectState(1)},
        {E::item_boom_01, IngameEffectState(10)},
        {E::Item_fork_UpDown_01, IngameEffectState(3)},
        {E::Item_fork_UpDown_02, IngameEffectState(3)},
        {E::Item_fork_UpDown_03, IngameEffectState(3)},
        {E::fx_combine_spotshot_001, IngameEffectState(3)},
        {E::fx_combine_light_001, IngameEffectState(10)},
        {E::fx_mark_bomb_glow, IngameEffectState(8)},
        {E::fx_mark_fork_glow, IngameEffectState(8)},
        {E::fx_mark_ladybug_glow, IngameEffectState(10)},
        {E::fx_mark_squeezer_glow, IngameEffectState(15)},
        {E::fx_mark_bomb_flicker_01, IngameEffectState(10)},
        {E::fx_mark_fork_flicker_01, IngameEffectState(10)},
        {E::fx_mark_ladybug_flicker_01, IngameEffectState(9)},
        {E::fx_mark_squeezer_flicker_01, IngameEffectState(15)},
        {E::fx_backlight_Bomb, IngameEffectState(5)},
        {E::fx_backlight_fork, IngameEffectState(5)},
        {E::fx_backlight_fork_vertical, IngameEffectState(5)},
        {E::fx_backlight_Ladybug, IngameEffectState(5)},
        {E::fx_backlight_Squeezer, IngameEffectState(5)},
        {E::fx_Ladybug_startshot_vertical, IngameEffectState(20)},
        {E::fx_Ladybug_startshot_LR, IngameEffectState(20)},
        {E::fx_ladybug_spotshot_001, IngameEffectState(20)},
        {E::fx_Item_ladybug_attack, IngameEffectState(20)},
        {E::fx_combine_light_002, IngameEffectState(9)},
        {E::fx_Dual_Bomb_comboexplo_01, IngameEffectState(1)},
        {E::fx_Item_Mix_light_001, IngameEffectState(1)},
        {E::fx_Item_Mix_light_002_BombBomb, IngameEffectState(1)},
        {E::fx_squeezer_chainset_01_on, IngameEffectState(10)},
        {E::fx_squeezer_chainset_01_on_front, IngameEffectState(10)},
        {E::fx_squeezer_chainset_01_off, IngameEffectState(10)},
        {E::fx_squeezer_chainset_02, IngameEffectState(10)},
        {E::fx_squeezer_chainset_03, IngameEffectState(10)},
        {E::fx_squeezer_chainset_04, IngameEffectState(10)},
        {E::fx_squeezer_piece_03, IngameEffectState(10)},
    };
}

// ---- Playing ---------------------------------------------------------------------------------

EffectControl* EffectManager::PlayPoolEffect(EffectType effectName, GameObject* trmParent, Vector3 pos,
                                             const std::string& layerName, int sortingOrder, bool world,
                                             bool autoDelete, float playDelayTime) {
    const std::string key = KeyOf(effectName);
    if (key.empty() || effectName == EffectType::None) return nullptr;
    GameObjectPool* pool = GameObjectPool::GetInstance();
    GameObject* obj = pool->GetObject(key);
    // Nothing came from the pool, so one waiting object is requested and the pool asked again.
    // This is how an effect with a preset size of 0, such as ingame_item_fork_idle, still plays on
    // demand. A second null means the effect could not be made.
    if (!obj) {
        AssignEffectPool(effectName, 1);
        obj = pool->GetObject(key);
    }
    if (!obj) return nullptr;

    // The parent is set before the position, since a local position is measured from the new
    // parent.
    obj->SetParent(trmParent, false);
    obj->SetActive(true);
    if (world)
        obj->SetPosition(pos);
    else
        obj->SetLocalPosition(pos);

    // MakeControl runs first because it calls Play, which hands the control its key and flags for
    // this play. StartDelayed comes after the set-up calls because it may switch the object off,
    // and it reads the serial that belongs to this play.
    EffectControl* control = MakeControl(obj, key, autoDelete, true);
    control->Init();
    control->SetSortLayer(sortingOrder);
    control->SetLayerName(layerName);
    StartDelayed(control, playDelayTime);
    // Written at the time of the call, even when the effect shows later; the delay field carries
    // the difference.
    TracePlay(key, true, sortingOrder, playDelayTime);
    return control;
}

EffectControl* EffectManager::PlayEffect(EffectType type, GameObject* trm, Vector3 worldPos,
                                         const std::string& layerName, int sortingOrder, bool autoDelete,
                                         float playDelayTime) {
    // None is stopped here because PlayInstance tests only whether the loader returned an object.
    // The string overload has no such test and hands its name on as given.
    if (type == EffectType::None) return nullptr;
    return PlayInstance(KeyOf(type), trm, worldPos, true, false, layerName, sortingOrder, autoDelete,
                        playDelayTime);
}

EffectControl* EffectManager::PlayEffect(const std::string& fileName, GameObject* trm, Vector3 worldPos,
                                         const std::string& layerName, int sortingOrder, bool autoDelete,
                                         float playDelayTime) {
    return PlayInstance(fileName, trm, worldPos, true, false, layerName, sortingOrder, autoDelete,
                        playDelayTime);
}

EffectControl* EffectManager::PlayEffectLocalPos(EffectType type, GameObject* trm, Vector3 localPos,
                                                 const std::string& layerName, int sortingOrder,
                                                 bool autoDelete, float playDelayTime) {
    if (type == EffectType::None) return nullptr;
    // The flags differ from those of the string overload in one place: the second true makes
    // PlayInstance rename the object after the effect.
    return PlayInstance(KeyOf(type), trm, localPos, false, true, layerName, sortingOrder, autoDelete,
                        playDelayTime);
}

EffectControl* EffectManager::PlayEffectLocalPos(const std::string& fileName, GameObject* trm,
                                                 Vector3 localPos, const std::string& layerName,
                                                 int sortingOrder, bool autoDelete, float playDelayTime) {
    return PlayInstance(fileName, trm, localPos, false, false, layerName, sortingOrder, autoDelete,
                        playDelayTime);
}

// Shared body of the four unpooled plays. worldPos selects how pos is read, and nameAfterAsset
// renames the object. The control is marked as not pool managed, so RemoveEffect destroys the
// object instead of returning it.
EffectControl* EffectManager::PlayInstance(const std::string& assetName, GameObject* trm, Vector3 pos,
                                           bool worldPos, bool nameAfterAsset, const std::string& layerName,
                                           int sortingOrder, bool autoDelete, float playDelayTime) {
    GameObject* obj = LoadEffectFile(assetName, trm);
    if (!obj) return nullptr;
    // Keeping the world placement matters for rotation and scale; the position is overwritten just
    // below. The pooled path passes false here and takes on the parent's rotation and scale
    // instead.
    obj->SetParent(trm, true);
    obj->SetActive(true);
    if (worldPos)
        obj->SetPosition(pos);
    else
        obj->SetLocalPosition(pos);
    if (nameAfterAsset) obj->SetName(assetName);

    EffectControl* control = MakeControl(obj, assetName, autoDelete, false);
    control->Init();
    control->SetSortLayer(sortingOrder);
    control->SetLayerName(layerName);
    StartDelayed(control, playDelayTime);
    TracePlay(assetName, false, sortingOrder, playDelayTime);
    return control;
}

// Reuses the control already on the object, so a pooled object keeps one EffectControl across its
// plays. LoadEffectFile has normally added it; adding one here covers objects that come from
// elsewhere. The key and the pool flag given to Play are what RemoveEffect reads later, so the key
// must name the pool the object was taken from.
EffectControl* EffectManager::MakeControl(GameObject* obj, const std::string& key, bool isAutoDelete,
                                          bool isPoolManaged) {
    EffectControl* control = obj->GetComponent<EffectControl>();
    if (!control) control = obj->AddComponent<EffectControl>();
    control->Play(key, isAutoDelete, isPoolManaged);
    return control;
}

void EffectManager::StartDelayed(EffectControl* control, float playDelayTime) {
    // Zero and negative delays leave the effect active, as the caller has just set it.
    if (playDelayTime <= 0.0f) return;
    control->gameObject()->SetActive(false);
    // The coroutine runs on the manager, not on the effect, whose object has just been switched
    // off. It holds a Ref and the current serial instead of a bare pointer, because the effect may
    // end or be reused during the wait.
    StartCoroutine(OnEffectPaly(Ref<EffectControl>(control), control->playSerial(), playDelayTime));
}

// Switches a held-back effect on after the wait, provided it is still the same play. Each test
// covers a different way in which the play may have ended meanwhile.
engine::Routine EffectManager::OnEffectPaly(Ref<EffectControl> control, uint64_t serial, float delayTIme) {
    co_await engine::WaitSeconds(delayTIme);
    // Gone, or returned and taken by another play meanwhile: this start is not theirs.
    EffectControl* alive = control.get();
    if (!alive || alive->playSerial() != serial) co_return;
    GameObject* obj = alive->gameObject();
    if (obj->isDestroying()) co_return;
    // The serial can still match when the object went back to the pool and nobody has taken it
    // since. It must then be missing from the used list, and switching it on would show an effect
    // that is meant to be waiting. Unpooled effects have no such list and skip this test.
    if (alive->isPoolManaged()) {
        const auto* used = GameObjectPool::GetInstance()->GetUsedList(alive->keyName());
        if (!used || used->find(obj->LifeToken().get()) == used->end()) co_return;
    }
    obj->SetActive(true);
}

// ---- Pools -----------------------------------------------------------------------------------

namespace {

EffectManager::EffectLoader& CurrentEffectLoader() {
    static EffectManager::EffectLoader loader;
    return loader;
}

}  // namespace

// Read at each load, so a new loader affects objects built from then on, while those already
// waiting in pools stay as they are. An empty function brings the code templates back.
void EffectManager::SetEffectLoader(EffectLoader loader) {
    CurrentEffectLoader() = std::move(loader);
}

// Builds one effect object for both the pooled and the single plays and hands it back inactive, so
// callers must activate it themselves. A null parent means the manager's own object. Null is
// returned when the loader or the template gives nothing.
GameObject* EffectManager::LoadEffectFile(const std::string& strAssetName, GameObject* trnParent) {
    GameObject* parent = trnParent ? trnParent : gameObject();
    const EffectLoader& loader = CurrentEffectLoader();
    GameObject* obj = loader ? loader(strAssetName, parent) : EffectTemplates::Build(strAssetName, parent);
    if (!obj) return nullptr;
    if (!obj->GetComponent<EffectControl>()) obj->AddComponent<EffectControl>();
    // Once active, so that the control gathers its parts, then idle.
    obj->SetActive(true);
    obj->SetActive(false);
    return obj;
}

// Maker given to the pool. Building under the manager's object puts new effects where ReturnObject
// also puts the used ones.
GameObject* EffectManager::PoolLoadEffect(const std::string& key) {
    return LoadEffectFile(key, gameObject());
}

void EffectManager::AssignEffectPool(EffectType key, int size) {
    const std::string name = KeyOf(key);
    if (name.empty() || key == EffectType::None) return;
    GameObjectPool* pool = GameObjectPool::GetInstance();
    // Compares waiting objects, not the total. With size 5, 3 waiting and 2 in use, the pool is
    // still filled up to 5 waiting, which makes 7 in existence. Repeating a request while enough
    // objects wait costs nothing, and the stage set-up relies on that.
    if (pool->GetWaitingCount(name) >= size) return;
    pool->RegisterObject(
        name, [this](const std::string& k) { return PoolLoadEffect(k); }, size);
}

void EffectManager::RemoveEffect(EffectControl* effect) {
    if (!Ref<EffectControl>(effect)) return;
    // The manager is looked up without requiring one to exist. If there is none, a pooled effect
    // is destroyed like any other, as there is nothing to return it through.
    EffectManager* manager = PeekInstance();
    if (effect->isPoolManaged() && manager)
        manager->ReturnObject(effect->keyName(), effect->gameObject());
    else
        engine::Destroy(effect->gameObject());
}

void EffectManager::ReturnObject(const std::string& key, GameObject* obj) {
    if (!Ref<GameObject>(obj)) return;
    // Switched off before the pool gets it, so an object in the waiting list is not left showing.
    obj->SetActive(false);
    GameObjectPool* pool = GameObjectPool::GetInstance();
    // Only an object out of this pool goes back; a second return would hand it out twice.
    const auto* used = pool->GetUsedList(key);
    if (used && used->find(obj->LifeToken().get()) != used->end()) pool->ReturnObject(key, obj);
    if (obj->parent() != gameObject()) obj->SetParent(gameObject(), false);
}

// ---- Following a transform -------------------------------------------------------------------

int EffectManager::SetTraceEffect(EffectControl* effect, GameObject* trm) {
    // Nothing checks for duplicates: setting the same effect twice gives two records with their
    // own ids, and in LateUpdate the later record has the last word on the position. The effect is
    // not moved here, but at the next LateUpdate.
    ++EffectTraceObject::index;
    _lstTraceEffect.push_back({EffectTraceObject::index, Ref<EffectControl>(effect), Ref<GameObject>(trm)});
    return EffectTraceObject::index;
}

void EffectManager::DeleteTraceEffect(int id, float time) {
    const auto it = std::find_if(_lstTraceEffect.begin(), _lstTraceEffect.end(),
                                 [id](const EffectTraceObject& record) { return record.id == id; });
    if (it == _lstTraceEffect.end()) return;
    // Copied before the erase, which destroys the record that the iterator points to. The effect
    // may have ended already, so the Ref is tested again before use.
    Ref<EffectControl> effect = it->_effect;
    _lstTraceEffect.erase(it);
    if (EffectControl* control = effect.get()) control->SetDelayDestory(time);
}

void EffectManager::LateUpdate() {
    // An effect that has ended is followed no more; one whose transform is switched off (a
    // flying copy that landed) stays where it is.
    std::erase_if(_lstTraceEffect, [](const EffectTraceObject& record) { return !record._effect; });
    // A record whose followed object is gone stays in the list, unlike one whose effect is gone.
    // DeleteTraceEffect can therefore still find its id and end the effect.
    for (const EffectTraceObject& record : _lstTraceEffect) {
        EffectControl* effect = record._effect.get();
        GameObject* followed = record._obj.get();
        if (!effect || !followed || !followed->activeInHierarchy()) continue;
        effect->gameObject()->SetPosition(followed->position());
    }
}

// ---- One-shot skeletal animations ------------------------------------------------------------

SpineVolatile* EffectManager::StartVolatileSpine(const std::string& spineName,
                                                 const std::string& animationName,
                                                 const std::string& skinName, Vector3 position,
                                                 GameObject* parent, float duration, bool isWorld) {
    GameObject* obj = GameObject::Create(spineName);
    if (parent)
        obj->SetParent(parent, false);
    else
        obj->SetParent(gameObject(), true);
    // Set after parenting, because keeping the world placement under the manager may change the
    // local scale. The animation thus takes its parent's scale in both cases.
    obj->SetLocalScale(Vector3::One());
    if (isWorld)
        obj->SetPosition(position);
    else
        obj->SetLocalPosition(position);
    SpineVolatile* spine = obj->AddComponent<SpineVolatile>();
    if (engine::Trace::Enabled())
        engine::Trace::Event("fx.spine", {{"name", spineName}, {"animation", animationName}});
    // Create comes before the duration and the skin, which are settings of the animation it sets
    // up. With an empty skin name SetSkin is not called.
    spine->Create(spineName, animationName);
    spine->SetDuration(duration);
    if (!skinName.empty()) spine->SetSkin(skinName);
    return spine;
}

// ---- Stage and lobby pools -------------------------------------------------------------------

void EffectManager::InitIngamePool() {
    InitGameModePool();
    InitCandyTypePool();
    InitColorCandyPool();
    // Without a UI manager or a UI root the manager keeps the scale it has, and the presets are
    // still loaded.
    if (UIManager* ui = UIManager::PeekInstance())
        if (engine::ui::UIRoot* root = ui->uiRoot.get())
            gameObject()->SetLocalScale(root->gameObject()->localScale());
    LoadIngameEffectPool();
}

void EffectManager::InitGameModePool() {
    const auto& q = Queries();
    const StageInfo* info = q.getStageInfo ? q.getStageInfo() : nullptr;
    // A missing hook or a null stage counts as normal mode. Modes other than the two tested below
    // get no pools from this step.
    const GameMode mode = info ? info->GetGameMode() : GameMode::GAMEMODE_NORMAL;
    if (mode == GameMode::GAMEMODE_NORMAL) {
        // One waiting object more than asked for: the one in play while the next waits.
        for (EffectType type :
             {E::normal_clear_shine, E::normal_clear_shine01, E::normal_clear_shine02, E::clear_normal,
              E::normal_fail, E::normal_fail_01, E::normal_fail_02, E::normal_fail_03})
            AssignEffectPool(type, 1 + 1);
    } else if (mode == GameMode::GAMEMODE_KILLGUARDIAN) {
        const std::vector<Sized> boss = {
            {E::boss_fire, 1},           {E::boss_eat_01, 3},           {E::boss_eat_02, 3},
            {E::boss_attack, 1},         {E::boss_happy_02, 1},         {E::boss_happy_01, 1},
            {E::boss_gauge_03, 1},       {E::boss_gauge_02, 1},         {E::clear_shine02, 1},
            {E::clear_shine, 1},         {E::boss_attack_01, 1},        {E::boss_attack_02, 1},
            {E::boss_attack_03, 1},      {E::fx_block_gain_001, 1},     {E::fx_boss_aura_blue_01, 1},
            {E::fx_boss_aura_red_01, 1}, {E::fx_boss_aura_yellow_01, 1}};
        for (const Sized& s : boss)
            AssignEffectPool(s.type, s.size);
    }
}

void EffectManager::InitCandyTypePool() {
    const auto& q = Queries();
    if (!q.getPhaseInfo) return;
    const std::map<CandyType, int> possible =
        q.getDicPossibleCandyType ? q.getDicPossibleCandyType() : std::map<CandyType, int>{};
    // The first null ends the loop, so the hook must number phases from 0 without gaps and return
    // null after the last. With no phase at all, the piece pools below are not made either.
    for (int index = 0;; ++index) {
        const PhaseInfo* phase = q.getPhaseInfo(index);
        if (!phase) break;
        if (!phase->GetBigMonsterMatrixVec().empty())
            for (EffectType type : {E::nest_egg_effect_01, E::nest_egg_effect_02, E::nest_egg_effect_03,
                                    E::fx_Bird_fly_trail_001})
                AssignEffectPool(type, 3);
        // These types also appear in the CanBox row of the piece table, and the larger request
        // wins: with a count of 12, the glow pool ends at 12 rather than 10.
        if (!phase->GetCanBoxMatrixVec().empty()) {
            AssignEffectPool(E::fx_lemon_box_damage_001, 3);
            AssignEffectPool(E::fx_lemon_box_explosion, 3);
            AssignEffectPool(E::fx_lemon_shot_glow_01, 10);
        }
        if (!phase->GetFiveColorMatrixVec().empty())
            for (EffectType type :
                 {E::fx_Pudding_explo_01_green, E::fx_Pudding_explo_01_purple, E::fx_Pudding_explo_01_red,
                  E::fx_Pudding_explo_01_yellow, E::fx_Pudding_explo_01_blue, E::fx_pudding_dish_damage_001,
                  E::fx_Pudding_explo_finish})
                AssignEffectPool(type, 3);
        if (!phase->GetCoconutMatrixVec().empty())
            for (EffectType type : {E::fx_coconut_01, E::fx_coconut_02, E::fx_coconut_escape})
                AssignEffectPool(type, 3);
        // The counts are for the whole stage, not for this phase, so later passes find enough
        // objects waiting and add none. Example: a GlassCup count of 4 gives 4 of fx_JuiceCup_001
        // but 5 of each coloured fx_JuiceCup_002, whose size is fixed.
        for (const auto& [candy, count] : possible)
            for (const auto& [types, pools] : PiecePools())
                if (std::find(types.begin(), types.end(), candy) != types.end())
                    for (const Sized& s : pools)
                        AssignEffectPool(s.type, s.size < 0 ? count : s.size);
    }
}

void EffectManager::InitColorCandyPool() {
    const auto& q = Queries();
    if (!q.getPhaseInfo) return;
    // Colours are gathered over all phases first, without repeats, and the pools are made
    // afterwards. A colour found in three phases is thus requested once.
    std::vector<ColorType> colors;
    for (int index = 0;; ++index) {
        const PhaseInfo* phase = q.getPhaseInfo(index);
        if (!phase) break;
        for (int key : phase->GetPossibleGenerateCandyTypeVec()) {
            // The keys cover other piece types too; only those that convert to CandyType_Color
            // have a colour that matters here.
            if (MissionKey::ConvertCandyType(key) != CandyType::CandyType_Color) continue;
            const ColorType color = MissionKey::ConvertCandyColorType(key);
            if (std::find(colors.begin(), colors.end(), color) == colors.end()) colors.push_back(color);
        }
    }
    for (ColorType color : colors) {
        EffectType small{}, large{};
        // Colours without removal effects are skipped, which also keeps the zero-initialised types
        // from being used.
        if (!ColorPools(color, small, large)) continue;
        AssignEffectPool(small, 5);
        AssignEffectPool(large, 15);
    }
}

// Runs last in InitIngamePool. An effect that an earlier step has already filled to its preset
// size gets nothing more.
void EffectManager::LoadIngameEffectPool() {
    for (const auto& [type, state] : _dicPoolEffect)
        AssignEffectPool(type, state._poolSize);
}

void EffectManager::InitLobbyPool() {
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    // A remaining time of exactly 0 counts as over. The effects then get no waiting objects,
    // though PlayPoolEffect could still make one on demand.
    if (!crown || crown->leftTime() <= 0) return;
    for (EffectType type : {E::fx_lucky_ladybug_idle_on_playbutton, E::fx_lucky_ladybug_fly_on_button_01,
                            E::fx_lucky_ladybug_fly_on_button_02, E::fx_lucky_ladybug_fly_on_button_03})
        AssignEffectPool(type, 1);
}
