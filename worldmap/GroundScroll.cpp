/*
 * Places a ring's sprites at random angles on a circle, then turns and fades the ring from frame
 * to frame. Init sets the radii before LoadData, which reads the outer one to place the sprites.
 * MoveScroll just adds to the angle, and Show and Hide just set up the fade. The work on screen
 * happens in LateUpdate, which applies the fade first and the rotation second.
 */
#include "worldmap/GroundScroll.h"

#include <cmath>

#include "core/Util.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "worldmap/WorldMapBackground.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kWheelFactor = -0.1f;

// Height in half screens: with a full height of 1200, y = -600 gives -1. A zero screen height
// gives 0, which SetAlpha still treats as visible.
float WorldHeight(const GameObject* object) {
    const float half = eui::UIRoot::FullHeight() * 0.5f;
    return half > 0.0f ? object->position().y / half : 0.0f;
}

}  // namespace

void GroundScroll::Init(float r0, float r1) {
    _radius_0 = r0;
    _radius_1 = r1;
    _angle = 0.0f;
    gameObject()->SetLocalPosition({0.0f, -r0, 0.0f});
}

std::vector<float> GroundScroll::GetPivotAngles(int count) {
    std::vector<float> pivots;
    // Even steps from 0 that never reach the sector's end: a count of 3 with a 30-degree step
    // gives 0, 10 and 20 before the shuffle.
    for (int i = 0; i < count; ++i)
        pivots.push_back(_stepAngle / static_cast<float>(count) * static_cast<float>(i));
    Util::Shuffle(pivots);
    return pivots;
}

void GroundScroll::LoadData(const GroundScrollData& data) {
    // Destroying a child changes the child list, so the pointers are copied out before the loop
    // that destroys them.
    std::vector<GameObject*> children;
    for (const auto& child : gameObject()->children())
        children.push_back(child.get());
    for (GameObject* child : children)
        engine::DestroyImmediate(child);
    _data = data;
    sprRendererList.clear();
    const int sectors = static_cast<int>(std::lround(360.0f / _stepAngle));
    const int items = static_cast<int>(data.itemList.size());
    engine::Random& random = engine::World::Current().random();
    for (int b = 0; b < sectors; ++b) {
        // One pivot more than items, so item k can lie between pivots k and k + 1. Shuffled pivots
        // 20, 0, 10 put item 0 in 0..20 and item 1 in 0..10, hence the min and max below.
        const std::vector<float> p = GetPivotAngles(items + 1);
        for (int k = 0; k < items; ++k) {
            const float from = static_cast<float>(b) * _stepAngle + p[static_cast<size_t>(k)];
            const float to = static_cast<float>(b) * _stepAngle + p[static_cast<size_t>(k) + 1];
            const float theta = random.Range(std::min(from, to), std::max(from, to));
            // Only the top 60 degrees of the circle carry sprites.
            if (theta > _minAngle && theta < _maxAngle) continue;
            const GroundScrollData::Item& item = data.itemList[static_cast<size_t>(k)];
            GameObject* object = GameObject::Create("F_" + item.spriteName, gameObject());
            object->SetLayer(WorldMapScroll::kStageScrollLayer);
            auto* sprite = object->AddComponent<eui::Sprite>();
            sprite->atlas = item.assetName;
            sprite->spriteName = item.spriteName;
            sprite->depth = data.sortingOrder;
            sprite->SetDimensions(static_cast<int>(kSpriteWidth), static_cast<int>(kSpriteHeight));
            const float a = theta * kDegToRad;
            // Theta runs clockwise from the top: 0 gives (0, radius). Turning the sprite by -theta
            // keeps its upper side pointing away from the centre.
            object->SetLocalPosition({_radius_1 * std::sin(a), _radius_1 * std::cos(a), 0.0f});
            object->SetLocalEulerZ(-theta);
            object->SetLocalScale(engine::Vector3::One());
            sprRendererList.emplace_back(sprite);
        }
    }
}

void GroundScroll::MoveScroll(float prevAngle, float nextAngle) {
    // With a speed of 2, a wheel turn of 10 degrees moves the ring by -2.
    _angle += (nextAngle - prevAngle) * _data.speed * kWheelFactor;
}

void GroundScroll::LateUpdate() {
    const WorldMapScroll* map = WorldMapScroll::instance();
    if (map && const_cast<WorldMapScroll*>(map)->background().pauseAnimation) return;
    UpdateAlphaValue();
    UpdateAngle();
}

void GroundScroll::UpdateAngle() {
    // Between the two limits the object keeps its last rotation while _angle goes on counting.
    if (_angle > _minAngle && _angle < _maxAngle) return;
    const engine::Vector3 e = gameObject()->localEulerAngles();
    gameObject()->SetLocalEulerAngles({e.x, e.y, _angle});
}

void GroundScroll::SetAlpha(float alpha) {
    for (const auto& ref : sprRendererList) {
        eui::Sprite* sprite = ref.get();
        // Sprites at or below the screen's bottom keep theirs.
        if (sprite && WorldHeight(sprite->gameObject()) > -1.0f) sprite->SetAlpha(alpha);
    }
}

bool GroundScroll::CheckAlpahUpdate() {
    _alphaDelay -= engine::Time::deltaTime();
    if (_alphaDelay > 0.0f) return false;
    _alphaDelay = _alphaDelayMax;
    return true;
}

void GroundScroll::UpdateAlphaValue() {
    _alphaDelay -= engine::Time::deltaTime();
    if (_alphaDelay <= 0.0f) {
        _alphaDelay = _alphaDelayMax;
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (_isShow) {
        if (_alphaTime < _alphaShowDuration) {
            _isAlphaChangeEnd = false;
            _alphaTime += dt;
            SetAlpha(_alphaTime / _alphaShowDuration);
        } else if (!_isAlphaChangeEnd) {
            SetAlpha(1.0f);
            _isAlphaChangeEnd = true;
        }
        return;
    }
    if (_alphaTime > 0.0f) {
        _isAlphaChangeEnd = false;
        _alphaTime -= dt;
        SetAlpha(_alphaTime / _alphaHideDuration);
    } else if (!_isAlphaChangeEnd) {
        // The countdown can overshoot zero, so the end sets the exact value once and switches the
        // object off.
        SetAlpha(0.0f);
        _isAlphaChangeEnd = true;
        gameObject()->SetActive(false);
    }
}

void GroundScroll::Show() {
    _angle = 0.0f;
    gameObject()->SetActive(true);
    _isShow = true;
    _isAlphaChangeEnd = true;
    // Rescales the elapsed time so the opacity does not jump: 0.25 of 0.5 s becomes 0.75 of 1.5 s,
    // half faded either way.
    _alphaTime *= _alphaShowDuration / _alphaHideDuration;
}

void GroundScroll::Hide() {
    _isShow = false;
    // Cleared so that a ring with no fade time left still reaches the branch that switches it off.
    _isAlphaChangeEnd = false;
    _alphaTime /= _alphaShowDuration / _alphaHideDuration;
}
