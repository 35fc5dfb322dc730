#pragma once

#include "pieces/BlockerCandy.h"

class ShadowCandy;

// The popcorn (63): the piece a popcorn copy shows on its way to the goal icon, with one of
// three looks and a shadow of its own that hops with it.
class PopcornCandy : public BlockerCandy {
public:
    PopcornCandy();
    void Awake() override;
    void DataReset() override;
    void DisplaySprite() override;
    // The flight time to the goal icon, drawn at display.
    float GetLifeTime() const { return _lifeTime; }
    // The part of the popcorn that spins.
    engine::GameObject* GetRootTrm() const { return _pos.get(); }
    int GetLook() const { return _look; }
    ShadowCandy* GetShadow() const { return _shadow.get(); }

private:
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<ShadowCandy> _shadow;
    int _look = -1;
    float _upTime = 0.3f;
    float _upWaitingTime = 0.2f;
    float _lifeTime = 0.0f;
};
