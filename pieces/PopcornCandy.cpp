/*
 * Builds the popcorn from a "pos" child that can spin alone and a shadow that stays level beside
 * it. Awake sets up both parts once, while DisplaySprite draws a new look and flight time at each
 * display. DataReset clears the look and turns "pos" upright again after a spin.
 */
#include "pieces/PopcornCandy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "pieces/FakeCandy.h"
#include "pieces/ShadowCandy.h"

namespace {

constexpr int kLooks = 3;
constexpr float kShadowStartScale = 250.0f;

}  // namespace

PopcornCandy::PopcornCandy() : BlockerCandy(CandyType::CandyType_Popcorn) {}

void PopcornCandy::Awake() {
    BlockerCandy::Awake();
    engine::GameObject* object = gameObject();
    engine::GameObject* pos = object->Find("pos");
    if (!pos) pos = engine::GameObject::Create("pos", object);
    _pos = pos;
    // Its own shadow (no file name): it never leaves the popcorn.
    engine::GameObject* shadowObject = ShadowCandy::MakeObject("ShadowPopcorn");
    shadowObject->SetParent(object, false);
    shadowObject->SetActive(true);
    _shadow = shadowObject->GetComponent<ShadowCandy>();
}

void PopcornCandy::DataReset() {
    BlockerCandy::DataReset();
    _look = -1;
    if (engine::GameObject* pos = _pos.get()) pos->SetLocalRotation(engine::Quaternion::Identity());
}

void PopcornCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    // Drawn before the shadow is set up below, so shadow and popcorn share one flight time.
    _lifeTime = FakeCandy::GetFakeMoveTime();
    _look = engine::World::Current().random().Range(0, kLooks);
    // Looks count from 0 and skins from 1: look 2 gives "popcorn_03".
    _skinName = "popcorn_0" + std::to_string(_look + 1);
    if (ShadowCandy* shadow = _shadow.get()) {
        shadow->SetShadowStartScale(kShadowStartScale);
        shadow->SetPopcornShadow(_upTime, _upWaitingTime, _lifeTime);
    }
}
