#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "worldmap/WorldMapRecords.h"

// One ground ring of the lower map, made at run time from a ground-scroll record: one sprite of
// each item in each of the two 30-degree sectors at the top of a circle of radius _radius_1 whose
// centre lies _radius_0 below the map's root. It turns at the record's speed while the wheel turns
// (its rotation follows only while its angle lies within 30 degrees of the top), fades in over
// 1.5 s while the chapter backgrounds change over and out over 0.5 s when the new one opens.
class GroundScroll : public engine::Component {
public:
    static constexpr const char* kObjectPrefix = "Ground_";
    static constexpr float kSpriteWidth = 90.0f;
    static constexpr float kSpriteHeight = 70.0f;

    float _radius_0 = 1550.0f;
    float _radius_1 = 1160.0f;
    float _stepAngle = 30.0f;
    std::vector<engine::Ref<engine::ui::Sprite>> sprRendererList;
    GroundScrollData _data;
    bool _isShow = false;
    bool _isAlphaChangeEnd = false;
    float _alphaShowDuration = 1.5f;
    float _alphaHideDuration = 0.5f;
    float _alphaTime = 0.0f;
    float _alphaDelay = 0.0f;
    float _alphaDelayMax = 0.1f;
    float _maxAngle = 330.0f;
    float _minAngle = 30.0f;

    float angle() const { return _angle; }
    void angle(float value) { _angle = value; }

    void Init(float r0, float r1);
    void LoadData(const GroundScrollData& data);
    void MoveScroll(float prevAngle, float nextAngle);
    void Show();
    void Hide();
    // After all per-frame updates, unless the map is paused: the fade, then the rotation.
    void LateUpdate() override;
    void UpdateAlphaValue();
    void UpdateAngle();
    bool CheckAlpahUpdate();
    // `count` pivot angles of one sector, shuffled in place from the end.
    std::vector<float> GetPivotAngles(int count);

private:
    void SetAlpha(float alpha);
    float _angle = 0.0f;
};
