/*
 * Decides how a piece looks: resource names from its key or type, pooled ice and pretzel overlays,
 * drawing depth, and the glow between linked fusion pieces. Layer counts drive the overlays, and
 * each display method ends in an After event that derived pieces extend. SetCandyDepth is the
 * meeting point: the sorting order it stores is handed to new overlays and, less one, to the glow.
 * The glow type in turn changes what depth a piece gets, so it must be updated before the depth is
 * set.
 */
#include <string>

#include "board/IngameObjectFileName.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/CandyConstData.h"
#include "core/IngameConstData.h"
#include "core/ObjPoolManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/Candy.h"
#include "pieces/IceSpineComponent.h"
#include "pieces/PrezelSpineComponent.h"

namespace {

// A type without a table entry gives an empty string, which the icon name methods take as the sign
// to build a name from the number.
std::string Lookup(const CandyConstData::CandyNameTable& table, CandyType type) {
    const auto it = table.find(type);
    return it == table.end() ? std::string() : it->second;
}

bool InRange(int key, int low, int high) {
    return key >= low && key <= high;
}

// A depth class without an entry falls back to IngameLayerOrder_None instead of failing.
int LayerOrderOf(CandyDepth depth) {
    const auto it = IngameConstData::cCandyLayerOrder.find(depth);
    return static_cast<int>(
        it == IngameConstData::cCandyLayerOrder.end() ? IngameLayerOrder::IngameLayerOrder_None : it->second);
}

// Types not listed here share the Squeezer backlight through the default case.
EffectType LinkEffectOf(CandyType type) {
    switch (type) {
        case CandyType::CandyType_Bomb:
            return EffectType::fx_backlight_Bomb;
        case CandyType::CandyType_WidthDestroyer:
            return EffectType::fx_backlight_fork;
        case CandyType::CandyType_HeightDestroyer:
            return EffectType::fx_backlight_fork_vertical;
        case CandyType::CandyType_Butterfly:
            return EffectType::fx_backlight_Ladybug;
        default:
            return EffectType::fx_backlight_Squeezer;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------------

std::string Candy::MakeSpriteName(int key) {
    // Keys 110 to 116 become a bare two-digit number: 112 gives "02". Both range ends are
    // included.
    if (InRange(key, 110, 116)) {
        const int color = key - 110;
        return std::string(color < 10 ? "0" : "") + std::to_string(color);
    }
    if (InRange(key, 140, 146)) return "balloon_" + std::to_string(key - 140);
    return "candy_" + std::to_string(key);
}

std::string Candy::GetMissionIconSpriteName(int key) {
    // Fixed ranges are tested before the table, so a table entry for one of these keys has no
    // effect. Key 113 gives "mission_block_3", and 4 and 5 share one icon.
    if (InRange(key, 110, 116)) return "mission_block_" + std::to_string(key - 110);
    if (InRange(key, 140, 146)) return "mission_squeezer_" + std::to_string(key - 140);
    if (key == 4 || key == 5) return "mission_ice";
    if (key == 130) return "mission_beachball_0";
    if (InRange(key, 150, 153)) return "mission_winebarrel";
    std::string entry = Lookup(CandyConstData::cDicCandyTypeAndMissionString, static_cast<CandyType>(key));
    if (!entry.empty()) return entry;
    return "mission_" + std::to_string(key);
}

std::string Candy::GetMissionFailedIconSpriteName(int key) {
    // The order of tests matches GetMissionIconSpriteName, so a key falls in the same group for
    // both icons.
    if (InRange(key, 110, 116)) return "mission_failed_block_" + std::to_string(key - 110);
    if (InRange(key, 140, 146)) return "mission_failed_squeezer_" + std::to_string(key - 140);
    if (key == 4 || key == 5) return "mission_failed_ice";
    if (key == 130) return "mission_failed_beachball_0";
    if (InRange(key, 150, 153)) return "mission_failed_winebarrel";
    std::string entry =
        Lookup(CandyConstData::cDicCandyTypeAndMissionFailString, static_cast<CandyType>(key));
    if (!entry.empty()) return entry;
    return "mission_failed" + std::to_string(key);
}

std::string Candy::ColorName(ColorType color) {
    switch (color) {
        case ColorType::ColorType_Green:
            return "green";
        case ColorType::ColorType_Purple:
            return "purple";
        case ColorType::ColorType_Red:
            return "red";
        case ColorType::ColorType_Orenge:
            return "pink";
        case ColorType::ColorType_Yellow:
            return "yellow";
        case ColorType::ColorType_Blue:
            return "blue";
        default:
            return "";
    }
}

std::string Candy::GetSkeletonName() const {
    return Lookup(CandyConstData::cDicCandySpineResourceName, _candyType);
}

std::string Candy::GetPrefabName() const {
    return Lookup(CandyConstData::cDicCandyPrefabResourceName, _candyType);
}

bool Candy::LoadSpineCandy() {
    engine::GameObject* object = gameObject();
    if (!object) return false;
    // A skeleton that is already valid is not initialized again. When none is found,
    // _skeletonAnimation keeps its earlier value.
    if (auto* skeleton = object->GetComponentInChildren<engine::anim::SkeletonAnimation>(true)) {
        _skeletonAnimation = skeleton;
        if (!skeleton->valid()) skeleton->Initialize(true);
    }
    return false;
}

// A piece without a skeleton counts as valid, so callers are not held up by pieces that have none.
bool Candy::GetSkeletonAnimationValid() const {
    const auto* skeleton = _skeletonAnimation.get();
    return !skeleton || skeleton->valid();
}

engine::Vector3 Candy::GetRemoveAndActionEffectWorldPos() const {
    const engine::Vector3 world = GetCamerLocalPosition();
    // The depth comes from the type's number, which keeps effects of different types apart: type
    // 78 gives 0.78 + 0.82 = 1.60. The piece's own z is not used.
    return {world.x, world.y, static_cast<float>(static_cast<int>(_candyType)) / 100.0f + 0.82f};
}

// ---------------------------------------------------------------------------------------------
// Sprite and overlays
// ---------------------------------------------------------------------------------------------

void Candy::DisplaySprite() {
    engine::GameObject* object = gameObject();
    // An inactive or empty piece keeps its previous _spriteName.
    if (!object || !object->activeInHierarchy() || _candyType == CandyType::CandyType_Empty) return;
    _spriteName = MakeSpriteName(GetMissionKey());
}

namespace {

// An overlay object taken from its pool (one more is made when the pool is empty), switched on
// under the piece at its centre; null without a pool manager.
template <class Overlay>
Overlay* TakeOverlay(const char* poolName, engine::GameObject* piece) {
    ObjPoolManager* pools = ObjPoolManager::GetInstance();
    if (!pools || !piece) return nullptr;
    Overlay* overlay = pools->GetObject<Overlay>(poolName);
    // The second request follows growing the pool by one. If that fails too, the caller gets null
    // and must cope without an overlay object.
    if (!overlay) {
        pools->AssignPrefabPool(poolName, 1);
        overlay = pools->GetObject<Overlay>(poolName);
    }
    if (!overlay) return nullptr;
    engine::GameObject* object = overlay->gameObject();
    object->SetParent(piece, false);
    object->SetLocalPosition(engine::Vector3::Zero());
    object->SetActive(true);
    return overlay;
}

// An object the pool does not take back is destroyed, so it is not left hanging under the piece.
void ReturnOverlay(const char* poolName, engine::GameObject* object) {
    if (!object) return;
    if (ObjPoolManager* pools = ObjPoolManager::GetInstance(); pools && pools->ReturnObject(poolName, object))
        return;
    engine::Destroy(object);
}

}  // namespace

// _iceOverlay records that an overlay is in use even if no object could be taken, so the counts
// stay right without one. Going from 0 to 2 layers takes the first branch, 2 to 1 reloads the
// image, and 1 to 0 changes no visibility here. Only a call with both counts at zero hides it.
void Candy::DisplayIce(int previousIceCount) {
    if (_iceCount > 0 && !_iceOverlay) {
        _iceOverlay = true;
        _iceOverlayShown = true;
        _iceOverlayCount = _iceCount;
        if (!_iceSpine)
            _iceSpine = TakeOverlay<IceSpineComponent>(IngameObjectFileName::cCandyName_Ice, gameObject());
        if (IceSpineComponent* ice = _iceSpine.get()) {
            ice->SetParentCandy(this);
            ice->LoadIceImage(_iceCount);
            ice->SetSortLayer(GetSortOrder());
        }
    } else if (_iceOverlay) {
        IceSpineComponent* ice = _iceSpine.get();
        if (ice) ice->SetParentCandy(this);
        if (_iceCount > 0) {
            _iceOverlayCount = _iceCount;
            _iceOverlayShown = true;
            if (ice) {
                ice->LoadIceImage(_iceCount);
                ice->SetVisible(true);
            }
        } else if (previousIceCount <= 0) {
            _iceOverlayShown = false;
            if (ice) ice->SetVisible(false);
        }
    }
    // Runs on every path, because overrides place the skeleton by the new count.
    AfterIceEvent();
}

void Candy::AfterIceEvent() {
    if (_iceOverlay) _iceOverlayCount = _iceCount;
    // When the last layer breaks the overlay stays shown so that its break plays.
    if (IceSpineComponent* ice = _iceSpine.get()) ice->DrawIce(_iceCount);
    // A time scale of zero freezes the skeleton in its pose while ice covers it; one lets it run
    // again.
    if (auto* skeleton = _skeletonAnimation.get()) skeleton->timeScale = _iceCount > 0 ? 0.0f : 1.0f;
}

// The overlay is reset before it goes back to the pool. Clearing _iceOverlay matters as much as
// dropping the reference: DisplayIce takes a new object only while that flag is false.
void Candy::DeleteIceImage() {
    if (IceSpineComponent* ice = _iceSpine.get()) {
        ice->DataReset();
        ReturnOverlay(IngameObjectFileName::cCandyName_Ice, ice->gameObject());
    }
    _iceSpine.reset();
    _iceOverlay = false;
    _iceOverlayShown = false;
    _iceOverlayCount = 0;
}

// Follows DisplayIce except at the end: when the count goes from 1 to 0 the overlay is hidden at
// once, where the ice stays up for its break.
void Candy::DisplayBrezel(int previousPrezelCount) {
    if (_prezelCount > 0 && !_brezelOverlay) {
        _brezelOverlay = true;
        _brezelOverlayShown = true;
        _brezelOverlayCount = _prezelCount;
        if (!_brezelSpine)
            _brezelSpine =
                TakeOverlay<PrezelSpineComponent>(IngameObjectFileName::cCandyName_Prezel, gameObject());
        if (PrezelSpineComponent* pretzel = _brezelSpine.get()) {
            pretzel->SetParentCandy(this);
            pretzel->LoadIceImage(_prezelCount);
            pretzel->SetSortLayer(GetSortOrder());
        }
    } else if (_brezelOverlay) {
        PrezelSpineComponent* pretzel = _brezelSpine.get();
        if (pretzel) pretzel->SetParentCandy(this);
        if (_prezelCount > 0) {
            _brezelOverlayCount = _prezelCount;
            _brezelOverlayShown = true;
            if (pretzel) {
                pretzel->LoadIceImage(_prezelCount);
                pretzel->SetVisible(true);
            }
        } else if (previousPrezelCount <= 0 || previousPrezelCount == 1) {
            _brezelOverlayShown = false;
            _brezelOverlayCount = 0;
            if (pretzel) pretzel->SetVisible(false);
        }
    }
    AfterPrezelEvent();
}

void Candy::AfterPrezelEvent() {
    if (auto* skeleton = _skeletonAnimation.get()) skeleton->timeScale = _prezelCount > 0 ? 0.0f : 1.0f;
}

// ---------------------------------------------------------------------------------------------
// Depth and sorting
// ---------------------------------------------------------------------------------------------

void Candy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    // A glowing piece cannot fall back to Normal. ReleaseLinkEffect has to clear _effectLinkType
    // first, or the request is turned into SumCandy.
    if (eDepth == CandyDepth::Normal && _effectLinkType != EffectType::None) eDepth = CandyDepth::SumCandy;
    // Exactly -1 asks for the depth of the piece's cell, and a negative result from that becomes
    // 4. Other values are stored as given.
    if (depthZ == -1.0f) {
        depthZ = CandyConstData::GetCandyPosZ(_row, _column, _candyType);
        if (depthZ < 0.0f) depthZ = 4.0f;
    }
    _sortingOrder = LayerOrderOf(eDepth);
    // The order above is refreshed on each call, but the glow and the object's z are touched only
    // when the class changes. The glow is sorted one below the piece so that it shows behind it.
    if (eDepth != _depthType) {
        if (EffectControl* glow = _effectLinkEffect.get()) glow->SetSortLayer(_sortingOrder - 1);
        if (eDepth == CandyDepth::Normal && _row >= 0 && _column >= 0) {
            engine::Vector3 local = LocalPosition();
            local.z = CandyConstData::GetCandyPosZ(_row, _column, _candyType);
            SetLocalPosition(local);
        }
    }
    _depthNum = depthZ;
    _depthType = eDepth;
}

void Candy::MakeCandyZOrder() {
    CandyDepth depth = CandyDepth::Normal;
    // The first match wins: a generated piece keeps the Generator depth even while it moves, and a
    // moving piece stays Normal even if it is also animated.
    if (_isGenerator) {
        depth = CandyDepth::Generator;
    } else if (_isMovingAnimation) {
        depth = CandyDepth::Normal;
    } else if (_isSubDirectionAnimation || _isPlayingAnimation || _isAlwaysAnimated) {
        depth = CandyDepth::Animation;
    }
    if (depth == _depthType) return;
    const bool onBoard = _row >= 0 && _column >= 0;
    // Without a cell there is no cell depth to look up, so the number of the depth class itself is
    // passed.
    SetCandyDepth(depth, onBoard ? -1.0f : static_cast<float>(static_cast<int>(depth)));
}

// Changes the order alone; the next SetCandyDepth call replaces it with the order of its class.
void Candy::SetSrotOrder(int order) {
    _sortingOrder = order;
}

int Candy::GetSortOrder() const {
    return _sortingOrder;
}

void Candy::SetLayerName(const std::string& layer) {
    _layerName = layer;
}

// ---------------------------------------------------------------------------------------------
// Link glow
// ---------------------------------------------------------------------------------------------

void Candy::ReleaseLinkEffect() {
    // Object and type are copied before the fields are cleared, since the type's name is the pool
    // the glow goes back to. With no glow object, only the fields are reset.
    EffectControl* glow = _effectLinkEffect.get();
    const EffectType type = _effectLinkType;
    _effectLinkEffect.reset();
    _effectLinkType = EffectType::None;
    if (!glow) return;
    if (EffectManager* effects = EffectManager::PeekInstance())
        effects->ReturnObject(std::string(EffectTypeName(type)), glow->gameObject());
}

// A fusion piece free of ice and pretzel glows while at least one neighbour can link with it. The
// flag is not read; the work covers this piece only.
void Candy::LinkEffectUpdate(bool /*all*/) {
    const float normalZ = CandyConstData::GetCandyPosZ(_row, _column, _candyType);
    if (_isFusion && _iceCount <= 0 && _prezelCount <= 0) {
        bool linked = false;
        if (PhaseState* phase = OwnPhaseState()) {
            for (const CandyMatrix& offset : IngameConstData::clstButterLinkPos) {
                const Candy* next = phase->GetCandy(_row + offset.row, _column + offset.column);
                // The neighbour must be a fusion piece that can be activated by a chain. One is
                // enough, so the search stops there.
                if (next && next != this && next->isFusion() && next->IsActivateChain()) {
                    linked = true;
                    break;
                }
            }
        }
        const EffectType kind = LinkEffectOf(_candyType);
        // If the piece has changed type, its old glow goes back first; the block below then starts
        // the right kind.
        if (_effectLinkType != EffectType::None && _effectLinkType != kind) ReleaseLinkEffect();
        if (linked) {
            if (_effectLinkType == EffectType::None) {
                // The type is set even if no effect can be played, so the following updates do not
                // ask for it again and the depth rule still holds.
                _effectLinkType = kind;
                if (EffectManager* effects = EffectManager::GetInstance())
                    _effectLinkEffect =
                        effects->PlayPoolEffect(kind, gameObject(), {0, 0, 1}, "", 5, false, false);
            }
        } else {
            ReleaseLinkEffect();
        }
        engine::Vector3 local = LocalPosition();
        // Uncovered fusion pieces get this z offset and the SumCandy depth whether or not they are
        // linked; only the glow depends on a neighbour.
        local.z = normalZ + IngameConstData::cCandyGimmickHalfZ;
        SetLocalPosition(local);
        // A running animation keeps its higher class.
        if (_depthType != CandyDepth::Animation) SetCandyDepth(CandyDepth::SumCandy, -1.0f);
        return;
    }
    // Must come before the depth call below, which would otherwise still see a glow type and
    // choose SumCandy.
    ReleaseLinkEffect();
    if (!_isSubDirectionAnimation) {
        engine::Vector3 local = LocalPosition();
        // Set by hand because SetCandyDepth moves the object only on a change of class, and the
        // piece may already be Normal.
        local.z = normalZ;
        SetLocalPosition(local);
        SetCandyDepth(CandyDepth::Normal, -1.0f);
    }
}
