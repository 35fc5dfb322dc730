/*
 * Turns hand-placed control points into line samples and builds the object that draws them.
 * AddPoint and RemovePoint edit pts, and MakeSpline passes them through Samples and CRSpline to
 * the line renderer. ToData puts the result into a record, and Build makes an object from such a
 * record without sampling again. Editing pts alone leaves the drawn line as it was until
 * MakeSpline runs.
 */
#include "worldmap/StageLine.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Tweens.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapUtil.h"

using engine::GameObject;
using engine::Vector3;

Vector3 StageLine::CRSpline::Interp(float t) const {
    const int count = static_cast<int>(pts.size());
    if (count < 4) return pts.empty() ? Vector3{} : pts.back();
    const int sections = count - 3;
    // The cap keeps t = 1 in the last section. With 5 points there are 2 sections: t = 0.5 gives i
    // = 1, u = 0 and returns pts[2]; t = 1 would give i = 2, is held at 1, and u = 1 returns
    // pts[3]. Only the upper end is held, so t must not be negative.
    const int i = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), count - 4);
    const float u = t * static_cast<float>(sections) - static_cast<float>(i);
    const Vector3 a = pts[static_cast<size_t>(i)];
    const Vector3 b = pts[static_cast<size_t>(i) + 1];
    const Vector3 c = pts[static_cast<size_t>(i) + 2];
    const Vector3 d = pts[static_cast<size_t>(i) + 3];
    return ((a * -1.0f + b * 3.0f - c * 3.0f + d) * (u * u * u) +
            (a * 2.0f - b * 5.0f + c * 4.0f - d) * (u * u) + (c - a) * u + b * 2.0f) *
           0.5f;
}

std::vector<Vector3> StageLine::Samples(const std::vector<Vector3>& points, int resolution) {
    const size_t n = points.size();
    if (n < 3 || resolution < 1) return {};
    std::vector<Vector3> padded;
    padded.reserve(n + 2);
    // Repeating both ends makes the curve run from the first control point; unpadded, it would
    // start at the second and end at the one before last.
    padded.push_back(points.front());
    padded.insert(padded.end(), points.begin(), points.end());
    padded.push_back(points.back());
    const CRSpline spline(std::move(padded));
    // Counted from n because padded has been moved from. Three points at resolution 10 give 50
    // samples, at t = 0 to 0.98.
    const int count = resolution * static_cast<int>(n + 2);
    std::vector<Vector3> samples;
    samples.reserve(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j)
        samples.push_back(spline.Interp(static_cast<float>(j) / static_cast<float>(count)));
    return samples;
}

engine::anim::LineRenderer* StageLine::Renderer() {
    if (!lineRenderer.get()) lineRenderer = gameObject()->GetComponent<engine::anim::LineRenderer>();
    return lineRenderer.get();
}

void StageLine::SetLook() {
    if (engine::anim::LineRenderer* line = Renderer()) {
        line->sortingOrder = kSortingOrder;
        line->widthMultiplier = kWidthMultiplier;
    }
}

void StageLine::Awake() {
    SetLook();
}

void StageLine::InitStageLine() {
    if (pts.size() <= 2) pts = {{-500.0f, 0.0f, 0.0f}, {-400.0f, 0.0f, 0.0f}, {-300.0f, 0.0f, 0.0f}};
    SetLook();
    LoadTransformPoint();
}

void StageLine::LoadTransformPoint() {
    float pivot = kDefaultPivotX;
    const ::WorldMapSetting* layout = _layout;
    // A wheel's layout replaces _layout even when it is null; the pivot then stays at 640.
    if (WorldMapScroll* wheel = WorldMapScroll::instance()) layout = wheel->WorldMapSetting();
    if (stageTypeIndex != -1 && layout)
        if (const StagesData* stages = layout->GetStagesData(stageTypeIndex)) pivot = stages->pivotX;
    GameObject* object = gameObject();
    // Cancels the parent's own y: under a parent at y 200 the line gets y -200.
    const float y = object->parent() ? -object->parent()->localPosition().y : 0.0f;
    object->SetLocalPosition({pivot, y, 0.0f});
    std::vector<GameObject*> children;
    for (const auto& child : object->children())
        children.push_back(child.get());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        engine::DestroyImmediate(*it);
}

bool StageLine::AddPoint(Vector3 point, int addIndex) {
    // An index equal to the size appends: with 3 points, 3 is accepted and 4 refused.
    if (addIndex < 0 || static_cast<size_t>(addIndex) > pts.size()) return false;
    pts.insert(pts.begin() + addIndex, point);
    return true;
}

bool StageLine::RemovePoint(int removeIndex) {
    if (removeIndex < 0 || static_cast<size_t>(removeIndex) >= pts.size()) return false;
    pts.erase(pts.begin() + removeIndex);
    return true;
}

void StageLine::MakeSpline() {
    if (pts.size() < 3) return;
    if (engine::anim::LineRenderer* line = Renderer()) line->SetPositions(Samples(pts, resolution));
}

void StageLine::MoveObject() {
    GameObject* target = moveObject.get();
    if (!target || pts.empty()) return;
    // The path tween loops without end, so an earlier one has to be killed before another starts
    // on the same object.
    engine::ui::Tweens::Kill(target);
    target->SetLocalPosition(pts.front());
    engine::ui::Tweens::LocalMovePath(target, pts, kMoveObjectSeconds, engine::ui::PathType::Linear)
        .SetEase(engine::ui::Ease::Linear)
        .SetLoops(-1, engine::ui::LoopType::Yoyo);
}

StageLineData StageLine::ToData() const {
    StageLineData data;
    data.stageTypeIndex = stageTypeIndex;
    data.resolution = resolution;
    data.pts = pts;
    data.position = gameObject()->localPosition();
    // Reads the field without looking the component up, so the record keeps its default positions
    // when no renderer was set or found before.
    if (const engine::anim::LineRenderer* line = lineRenderer.get()) data.positions = line->positions();
    return data;
}

GameObject* StageLine::Build(GameObject* parent, const StageLineData& data) {
    GameObject* object =
        GameObject::Create(WorldMapUtil::GetStageLinePrefabName(data.stageTypeIndex), parent);
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    object->SetLocalPosition(data.position);
    auto* line = object->AddComponent<engine::anim::LineRenderer>();
    line->SetPositions(data.positions);
    auto* stageLine = object->AddComponent<StageLine>();
    stageLine->stageTypeIndex = data.stageTypeIndex;
    stageLine->resolution = data.resolution;
    stageLine->pts = data.pts;
    stageLine->lineRenderer = line;
    stageLine->SetLook();
    return object;
}
