#pragma once

#include <string>
#include <vector>

#include "engine/anim/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "worldmap/WorldMapRecords.h"

class WorldMapSetting;

// The path joining a chapter's stages ("StageLine_" + NN of the stage layout): a line through
// samples of a Catmull-Rom spline over hand-placed control points. The samples are made while
// authoring (maptool line / pack) and stored with the layout, so at run time the line only draws
// them, at sorting order 15 and width 28. The authoring operations build the control points and
// preview them; the game never calls them.
class StageLine : public engine::Component {
public:
    // The uniform Catmull-Rom spline through the inner points of a point list (a list of L points
    // has L - 3 sections, each running from its second point to its third).
    class CRSpline {
    public:
        CRSpline() = default;
        explicit CRSpline(std::vector<engine::Vector3> points) : pts(std::move(points)) {}

        // The point at t in 0 .. 1 (t = 1 keeps the last section and gives its end); needs at
        // least 4 points.
        engine::Vector3 Interp(float t) const;

        std::vector<engine::Vector3> pts;
    };

    static constexpr int kSortingOrder = 15;
    static constexpr float kWidthMultiplier = 28.0f;
    static constexpr float kMoveObjectSeconds = 10.0f;
    static constexpr float kDefaultPivotX = 640.0f;

    // ---- Stored settings ----
    engine::Ref<engine::anim::LineRenderer> lineRenderer;
    int stageTypeIndex = -1;  // layout whose pivotX places the line while authoring; -1 none
    int resolution = StageLineData::DefaultResolution;
    std::vector<engine::Vector3> pts;
    engine::Ref<engine::GameObject> moveObject;

    // On creation: the line renderer on the object when none is set, order 15, width 28.
    void Awake() override;

    // ---- Authoring ----
    // Three default points (-500, 0), (-400, 0), (-300, 0) when there are 2 or fewer, the line
    // look, then LoadTransformPoint.
    void InitStageLine();
    // Places the line object at (pivotX of its layout, or 640; minus its parent's local y, 0) and
    // destroys its children. The layout is the wheel's, or the one given with SetLayout.
    void LoadTransformPoint();
    // Inserts the point before addIndex (0 .. count); false, and nothing changes, outside that.
    bool AddPoint(engine::Vector3 point, int addIndex);
    // Removes the control point; false, and nothing changes, for an index outside the list.
    bool RemovePoint(int removeIndex);
    // Samples the spline into the line renderer; nothing happens for fewer than 3 points.
    void MakeSpline();
    // Moves moveObject along the control points (local), 10 s end to end, linear, back and forth
    // for ever.
    void MoveObject();
    // The layout LoadTransformPoint reads when there is no wheel (the authoring tools).
    void SetLayout(const ::WorldMapSetting* layout) { _layout = layout; }

    // MakeSpline's samples of the points: resolution x (count + 2) of them over the list padded
    // with its first and last point repeated; empty for fewer than 3 points.
    static std::vector<engine::Vector3> Samples(const std::vector<engine::Vector3>& points, int resolution);

    // The record of this line (its settings, its object's local place, the renderer's samples).
    StageLineData ToData() const;
    // The line object of a record under parent: named after its layout, on the map's layer, at
    // the record's place, drawing the record's samples.
    static engine::GameObject* Build(engine::GameObject* parent, const StageLineData& data);

private:
    engine::anim::LineRenderer* Renderer();
    void SetLook();

    const ::WorldMapSetting* _layout = nullptr;
};
