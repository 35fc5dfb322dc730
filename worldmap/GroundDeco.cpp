/*
 * Places small sprites along the rims of large circles centred far below the map and turns them as
 * the map scrolls. BuildRings makes three rings, StartSpawnObjects fills a ring at random steps
 * across an angle window, and MoveScroll shifts the angles, wrapping sprites that leave one end
 * round to the other. The SidewayA ring also scales and fades its sprites by height and blends two
 * grounds' atlases during a chapter change: ChangeingChapterOverlap takes the blend value, and
 * EndChangeChapterOverlap must follow to settle the textures. On the league ground the sprites are
 * hidden.
 */
#include "worldmap/GroundDeco.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppManager.h"
#include "content/ResourceLoaderManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapBackground.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapUtil.h"

using engine::GameObject;
using engine::Vector3;
namespace anim = engine::anim;
namespace eui = engine::ui;

namespace {

constexpr float kDegToRad = 0.017453292f;

// One check shared by all rings and created on first use. While the function is empty, AtlasHas
// asks the resource loader instead.
GroundDeco::AtlasCheck& Check() {
    static GroundDeco::AtlasCheck check;
    return check;
}

// Pads to the form used in the sprite names: 3 gives "03" and 11 gives "11".
std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", n);
    return text;
}

// Measures height in half screens, the unit of the land pivots: with a full height of 1136, y =
// 284 gives 0.5. A height of zero yields 0 and avoids the division.
float WorldHeight(const GameObject* object) {
    const float half = eui::UIRoot::FullHeight() * 0.5f;
    return half > 0.0f ? object->position().y / half : 0.0f;
}

}  // namespace

// A rim's top lies at centerY + radius: -330 for Load, -320 for Sideway and -213 for SidewayA. The
// angles given here set the spacing of the sprites, not the arc they cover, which is the fixed
// window in StartSpawnObjects.
GameObject* GroundDeco::BuildRings(GameObject* parent) {
    GameObject* decos = GameObject::Create("groundDecos", parent);
    struct Ring {
        const char* name;
        GroundDecoType type;
        float radius, centerX, centerY, endAngle;
    };
    for (const Ring& ring :
         {Ring{"groundDeco_Load", GroundDecoType::Load, 1000.0f, -600.0f, -1330.0f, 12.0f},
          Ring{"groundDeco_Sideway", GroundDecoType::Sideway, 1100.0f, -700.0f, -1420.0f, 9.0f},
          Ring{"groundDeco_SidewayA", GroundDecoType::SidewayA, 950.0f, -535.0f, -1163.0f, 15.0f}}) {
        GameObject* object = GameObject::Create(ring.name, decos);
        auto* deco = object->AddComponent<GroundDeco>();
        deco->type = ring.type;
        deco->radius = ring.radius;
        deco->centerX = ring.centerX;
        deco->centerY = ring.centerY;
        deco->startAngle = 0.0f;
        deco->endAngle = ring.endAngle;
        deco->matGround = std::make_shared<anim::Material>(
            ring.type == GroundDecoType::SidewayA ? "GroundDecoMix" : "GroundDeco",
            ring.type == GroundDecoType::SidewayA ? "LobbyGroundMix" : "Sprites/Default");
        if (ring.type == GroundDecoType::SidewayA) object->SetActive(false);
    }
    return decos;
}

void GroundDeco::SetAtlasCheck(AtlasCheck check) {
    Check() = std::move(check);
}

// Asking has a side effect: when no check is set and the tables know the atlas, the texture or
// sprite is loaded. An empty sprite name asks for the atlas texture itself.
bool GroundDeco::AtlasHas(const std::string& atlas, const std::string& sprite) {
    if (const AtlasCheck& check = Check()) return check(atlas, sprite);
    ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance();
    const AssetSetting* sprites = loader ? loader->table(AssetType::Sprite) : nullptr;
    // An atlas the tables do not know is drawn by its names.
    if (!sprites || !sprites->GetItem(atlas)) return true;
    return sprite.empty() ? loader->LoadTexture2D(atlas) != nullptr
                          : loader->LoadSprite(atlas, sprite) != nullptr;
}

// Only SidewayA changes its look with the ground; the other two rings share one atlas throughout.
std::string GroundDeco::AtlasName(int groundId) const {
    if (type != GroundDecoType::SidewayA) return "lobby_bg_common";
    if (groundId == WorldMapUtil::kLeagueGroundId) {
        // The league ground takes the decorations of the chapter before the league's.
        const WorldMapScroll* map = WorldMapScroll::instance();
        // With 10 chapters this is index 8, the league being index 9. Without a map, ground 0 is
        // used.
        const int before = map ? map->GetChapterCount() - 2 : 0;
        groundId = map ? const_cast<WorldMapScroll*>(map)->background().GetGroundId(before) : 0;
    }
    return WorldMapUtil::GetGroundDecoAssetName(groundId);
}

// Picks from the number range of the ring's type. The atlas may lack the name, so the caller has
// to check it and draw again.
std::string GroundDeco::GetNextSpriteName() {
    engine::Random& random = engine::World::Current().random();
    int n = 0;
    switch (type) {
        case GroundDecoType::Load:
            n = random.Range(0, 6);
            break;
        case GroundDecoType::Sideway:
            n = random.Range(6, 12);
            break;
        case GroundDecoType::SidewayA:
            n = random.Range(1, 3);
            break;
    }
    return "lobby_img_deco" + TwoDigits(n);
}

float GroundDeco::GetRandomX() {
    return static_cast<float>(engine::World::Current().random().Range(-20, 20));
}

void GroundDeco::SetPosition() {
    gameObject()->SetLocalPosition({centerX, centerY, 0.0f});
    gameObject()->SetLocalEulerZ(0.0f);
}

GameObject* GroundDeco::CreateObject(const std::string& name) {
    GameObject* object = GameObject::Create(name, gameObject());
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    return object;
}

// The angle at creation is added to the object's name, so lobby_img_deco03 placed at 12.5 becomes
// lobby_img_deco03_12.5. MoveScroll does not update it.
void GroundDeco::AddSpriteRenderer(decoItem& item, const std::string& atlas, const std::string& sprite,
                                   float angle) {
    GameObject* object = item.transform.get();
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), "_%g", static_cast<double>(angle));
    object->SetName(object->name() + suffix);
    auto* widget = object->AddComponent<eui::Sprite>();
    widget->atlas = atlas;
    widget->spriteName = sprite;
    widget->SetDimensions(static_cast<int>(kSpriteWidth), static_cast<int>(kSpriteHeight));
    item.sprRenderer = engine::Ref<eui::Sprite>(widget);
    // Each SidewayA sprite fades by its own height, so a shared material would give the whole ring
    // the alpha of the last sprite updated. On the other rings item.material stays empty, which is
    // how the blending code skips them.
    if (type == GroundDecoType::SidewayA) {
        widget->depth = kSidewayAOrder;
        auto* renderer = object->AddComponent<anim::SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingOrder = kSidewayAOrder;
        // Its own copy of the ring's material, with the atlas in both textures.
        auto own = std::make_shared<anim::Material>(matGround ? *matGround : anim::Material("GroundDecoA"));
        if (AtlasHas(atlas, "")) {
            own->SetTexture(kMainTex, atlas);
            own->SetTexture(kMainTex2, atlas);
        }
        own->SetFloat(kMixValue, 1.0f);
        own->SetFloat(kAlpha, 1.0f);
        renderer->SetMaterial(own);
        item.material = engine::Ref<anim::SpriteRenderer>(renderer);
    } else {
        widget->depth = kOrder;
        if (auto* renderer = object->GetComponent<anim::SpriteRenderer>())
            renderer->SetSharedMaterial(matGround);
    }
}

// Adding 90 degrees puts angle 0 at the top of the rim, with positive angles to the left: on
// radius 1000, angle 12 gives x of about -208 plus r and y of about 978. The scale is reset to
// one, so SideWayAScaleAndAlpha has to come after this call; it also reads the new position.
void GroundDeco::SetAnglePosition(decoItem& item, float angle, float r) {
    GameObject* object = item.transform.get();
    if (!object) return;
    const float a = (angle + 90.0f) * kDegToRad;
    object->SetLocalPosition({std::cos(a) * radius + r, std::sin(a) * radius, 0.0f});
    object->SetLocalEulerZ(0.0f);
    object->SetLocalScale(Vector3::One());
}

void GroundDeco::StartSpawnObjects(int groundId) {
    _currentAngles = 0.0f;
    // Collected first, because destroying a child changes the list being walked.
    std::vector<GameObject*> children;
    for (const auto& child : gameObject()->children())
        children.push_back(child.get());
    for (GameObject* child : children)
        engine::DestroyImmediate(child);
    _itemList.clear();
    const std::string atlas = AtlasName(groundId);
    AtlasHas(atlas, "");  // the atlas's texture is loaded whole
    // The smallest gap between sprites; each step is between this and 1.5 times it. If
    // stepRangeFactor were 2, a span of 12 would give gaps of 6 to 9 degrees.
    const float a = (endAngle - startAngle) / stepRangeFactor;
    engine::Random& random = engine::World::Current().random();
    float angle = kWindowStart;
    while (angle < kWindowEnd) {
        std::string sprite;
        // The cap on redraws keeps an atlas without matching names from holding the loop forever.
        for (int draw = 0; draw < kMaxSpriteRedraws && sprite.empty(); ++draw) {
            std::string name = GetNextSpriteName();
            if (AtlasHas(atlas, name)) sprite = std::move(name);
        }
        // An atlas without the ring's names keeps what was placed so far.
        if (sprite.empty()) break;
        decoItem item;
        item.transform = engine::Ref<GameObject>(CreateObject(sprite));
        AddSpriteRenderer(item, atlas, sprite, angle);
        // Name, offset and step all draw from the world's random, so reordering these calls
        // changes the layout that a given random state produces.
        item.randomX = GetRandomX();
        item.angle = angle;
        SetAnglePosition(item, angle, item.randomX);
        _itemList.push_back(item);
        // Needs the item in the list already, since it is found by index.
        if (type == GroundDecoType::SidewayA) SideWayAScaleAndAlpha(static_cast<int>(_itemList.size()) - 1);
        // A ring whose two angles are equal would never leave the loop: one sprite.
        if (a == 0.0f) break;
        // The absolute value keeps the angle moving forward when endAngle is below startAngle and
        // a is negative.
        angle += std::fabs(random.Range(a, 1.5f * a));
    }
    if (groundId == WorldMapUtil::kLeagueGroundId) HideAll();
}

// Switches off the sprites, not the ring object. The methods here do not switch them on again;
// StartSpawnObjects replaces them with new ones.
void GroundDeco::HideAll() {
    for (const decoItem& item : _itemList)
        if (GameObject* object = item.transform.get()) object->SetActive(false);
}

// Scale runs from startScale at landEndPivotY to endScale at landStartPivotY, while alpha runs
// from 1 at landAlphaPivotY to 0 at landStartPivotY. With an end pivot of -0.8 and a start pivot
// of 0.2, a height of -0.3 gives s = 0.5, halfway between the scales. The start pivot must differ
// from both others, or the divisions have a zero divisor.
void GroundDeco::SideWayAScaleAndAlpha(int index) {
    if (index < 0 || index >= static_cast<int>(_itemList.size())) return;
    decoItem& item = _itemList[static_cast<size_t>(index)];
    GameObject* object = item.transform.get();
    if (!object) return;
    const float y = WorldHeight(object);
    const float s = std::clamp((y - landEndPivotY) / (landStartPivotY - landEndPivotY), 0.0f, 1.0f);
    object->SetLocalScale({startScale.x + (endScale.x - startScale.x) * s,
                           startScale.y + (endScale.y - startScale.y) * s,
                           startScale.z + (endScale.z - startScale.z) * s});
    const float alpha =
        1.0f - std::clamp((y - landAlphaPivotY) / (landStartPivotY - landAlphaPivotY), 0.0f, 1.0f);
    // A fully faded sprite is disabled, and enabled again once its alpha rises.
    if (eui::Sprite* sprite = item.sprRenderer.get()) sprite->SetEnabled(alpha > 0.0f);
    if (anim::SpriteRenderer* renderer = item.material.get()) {
        renderer->SetEnabled(alpha > 0.0f);
        renderer->material()->SetFloat(kAlpha, alpha);
    }
}

void GroundDeco::Update() {
    if (!_initedAnchor) UpdateAnchors();
}

// Moves the start and alpha pivots towards the fixed end pivot on taller screens: with k = 1.25,
// an end of -1 and a start of 0 give a start of -0.2. It may run just once, as a second pass would
// divide the already scaled distances again.
void GroundDeco::UpdateAnchors() {
    // Set ahead of the early return, so a factor of zero or less leaves the pivots unscaled and is
    // not retried.
    _initedAnchor = true;
    UIManager* views = UIManager::PeekInstance();
    const float k = views ? views->GetScaleHeight() : eui::UIRoot::FullHeight() / 1136.0f;
    if (k <= 0.0f) return;
    landStartPivotY = landEndPivotY - (landEndPivotY - landStartPivotY) / k;
    landAlphaPivotY = landEndPivotY - (landEndPivotY - landAlphaPivotY) / k;
}

// A sprite passing one end of the window re-enters at the other with a new x offset; the rest keep
// theirs, so they do not jitter. If the window ran from -20 to 20 with a width of 40, angle 21
// would become -19. Each call wraps a sprite at most once, so a step should stay below the
// window's width.
void GroundDeco::MoveScroll(float prevAngle, float nextAngle, int groundId) {
    if (groundId == WorldMapUtil::kLeagueGroundId) {
        HideAll();
        return;
    }
    const float d = (nextAngle - prevAngle) * kWheelFactor;
    _currentAngles += d;
    for (int i = static_cast<int>(_itemList.size()) - 1; i >= 0; --i) {
        decoItem& item = _itemList[static_cast<size_t>(i)];
        item.angle += d;
        if (item.angle > kWindowEnd) {
            item.randomX = GetRandomX();
            item.angle -= kWindow;
        } else if (item.angle < kWindowStart) {
            item.randomX = GetRandomX();
            item.angle += kWindow;
        }
        SetAnglePosition(item, item.angle, item.randomX);
        if (type == GroundDecoType::SidewayA) SideWayAScaleAndAlpha(i);
    }
    _groundId = groundId;
}

// A sprite whose name the new atlas lacks keeps its old atlas and so remains drawable.
void GroundDeco::TakeAtlas(const std::string& atlas) {
    for (decoItem& item : _itemList) {
        eui::Sprite* sprite = item.sprRenderer.get();
        if (!sprite || !AtlasHas(atlas, sprite->spriteName)) continue;
        sprite->atlas = atlas;
    }
}

void GroundDeco::ChangeingChapterOverlap(float t, int hide, int show) {
    if (show == WorldMapUtil::kLeagueGroundId) {
        HideAll();
        return;
    }
    if (type != GroundDecoType::SidewayA) return;
    // Textures are swapped on the first call of a change alone; later calls just move the mix
    // value. The flag is cleared by EndChangeChapterOverlap, and without that call the next change
    // would keep the old textures.
    if (hide != show && !_changedGround) {
        const std::string showAtlas = AtlasName(show);
        TakeAtlas(showAtlas);
        const bool showTexture = AtlasHas(showAtlas, "");
        const std::string hideAtlas = AtlasName(hide);
        // The league ground has no visible decorations to blend from, so the second texture is
        // left as it is.
        const bool hideTexture = hide != WorldMapUtil::kLeagueGroundId && AtlasHas(hideAtlas, "");
        for (decoItem& item : _itemList) {
            anim::SpriteRenderer* renderer = item.material.get();
            if (!renderer) continue;
            if (showTexture) renderer->material()->SetTexture(kMainTex, showAtlas);
            if (hideTexture) renderer->material()->SetTexture(kMainTex2, hideAtlas);
        }
    }
    for (decoItem& item : _itemList)
        if (anim::SpriteRenderer* renderer = item.material.get())
            renderer->material()->SetFloat(kMixValue, t);
    _changedGround = true;
}

// Settles the blend after the last overlap step and clears the flag for the next change. The
// ring's own rotation is reset for all types, the textures for SidewayA alone.
void GroundDeco::EndChangeChapterOverlap(int hide, int show) {
    if (show == WorldMapUtil::kLeagueGroundId) {
        HideAll();
        return;
    }
    gameObject()->SetLocalEulerZ(0.0f);
    if (type != GroundDecoType::SidewayA) return;
    const std::string showAtlas = AtlasName(show);
    const std::string hideAtlas = AtlasName(hide);
    TakeAtlas(showAtlas);
    const bool showTexture = AtlasHas(showAtlas, "");
    const bool hideTexture = hide != WorldMapUtil::kLeagueGroundId && AtlasHas(hideAtlas, "");
    for (decoItem& item : _itemList) {
        anim::SpriteRenderer* renderer = item.material.get();
        if (!renderer) continue;
        anim::Material& material = *renderer->material();
        // Each slot falls back to the other ground's atlas when its own is not available; if
        // neither is, the material keeps the textures it has.
        if (showTexture)
            material.SetTexture(kMainTex, showAtlas);
        else if (hideTexture)
            material.SetTexture(kMainTex, hideAtlas);
        if (hideTexture)
            material.SetTexture(kAlphaTex, hideAtlas);
        else if (showTexture)
            material.SetTexture(kAlphaTex, showAtlas);
        material.SetFloat(kMixValue, 1.0f);
    }
    _changedGround = false;
}
