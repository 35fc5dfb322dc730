#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"

// Stretches a skeletal piece's drawn mesh along a direction: over the stretch time the mesh
// grows from 1 to the given stretch along the direction, away from the point _height units from
// the mesh origin in that direction, and is unchanged across it. At the end the saved vertices
// go back, the skeleton rebuilds its mesh again and the callback runs.
class SpineMatrixRotMove : public engine::Component {
public:
    using Callback = std::function<void()>;

    void Update() override;

    void StartMove(engine::Vector3 distanceVector, float time, float stretch, Callback callFunc);

    // Angle in degrees from fwd to targetDir, 0 to below 360, counted as seen from the back.
    static float ContAngle(engine::Vector3 fwd, engine::Vector3 targetDir);
    // 1, -1 or 0: on which side of fwd targetDir lies, seen along up.
    static float AngleDir(engine::Vector3 fwd, engine::Vector3 targetDir, engine::Vector3 up);

    bool isPlaying() const { return _play; }
    float stretch() const { return _stretch; }
    float rotAngle() const { return _rotAngle; }
    float height() const { return _height; }

private:
    engine::Routine OnDelayPlay();

    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    engine::Ref<engine::anim::SkeletonAnimation> _spineRender;  // holds the mesh rebuilding switch
    engine::Ref<engine::anim::MeshFilter> _mf;
    std::shared_ptr<engine::anim::Mesh> _mesh;
    std::vector<engine::Vector3> _origVerts;
    std::vector<engine::Vector3> _newVerts;
    float _height = 18.0f;
    float _rotAngle = 0.0f;
    float _stretch = 1.0f;
    float _stretchStart = 1.0f;
    float _stretchEnd = 3.0f;
    float _stretchCurTime = 0.0f;
    float _stretchEndTime = 0.0f;
    engine::Vector3 _dirVector;
    bool _play = false;
    Callback _callFinishFunc;
};
