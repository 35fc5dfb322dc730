/*
 * Follows a chapter's path line from its control points to the screen. The first tests check the
 * spline's samples and the editing operations on a StageLine in memory. The maptool tests run the
 * same operations on a line file, then pack the folder and compare the packed samples with those
 * StageLine computes. The last test hands such samples to a wheel and looks for the line in the
 * scene, the draw list and the UI dump. The sample count ties the stages together: resolution x
 * (control points + 2).
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WorldMapTestSupport.h"
#include "engine/anim/LineRenderer.h"
#include "engine/io/Files.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDump.h"
#include "tests/support/TempFolder.h"
#include "tools/maptool/MapTool.h"
#include "worldmap/StageLine.h"
#include "worldmap/WorldMapSettingJson.h"

namespace fs = std::filesystem;
using engine::Vector3;
using nlohmann::json;
using worldmap_test::WheelTest;

namespace {

// Compares each axis within 0.001, as interpolated values need not be exact.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST(StageLineTest, TheSplineRunsThroughEveryControlPoint) {
    const std::vector<Vector3> pts{{-500, 0, 0}, {-400, 60, 0}, {-300, 10, 0}};
    // The two extra points in the count are the end points, each taken twice. The samples start at
    // t 0 and stop before t 1, so the first lies on a control point and the last does not reach
    // one.
    const std::vector<Vector3> samples = StageLine::Samples(pts, 5);
    ASSERT_EQ(samples.size(), 25u) << "resolution x (3 + 2)";
    ExpectNear(samples.front(), pts[0], "the first sample is the first control point");
    EXPECT_LT(samples.back().x, pts[2].x) << "the last sample falls just short of the end";

    // A section of the spline needs a neighbour on either side, so n points give n - 3 sections.
    // With both ends doubled, five points give two sections that run from the first control point
    // to the last, and t 0.5 falls on the middle one.
    const StageLine::CRSpline spline({pts[0], pts[0], pts[1], pts[2], pts[2]});
    ExpectNear(spline.Interp(0.0f), pts[0], "t 0");
    ExpectNear(spline.Interp(0.5f), pts[1], "t 0.5: the section boundary");
    ExpectNear(spline.Interp(1.0f), pts[2], "t 1 keeps the last section");
    // Halfway along a straight run the uniform spline is halfway too.
    const StageLine::CRSpline straight({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // Four points make one section, from 10 to 20, whose middle is 15. The outer points shape the
    // curve but are not on it.
    ExpectNear(straight.Interp(0.5f), {15, 0, 0}, "straight");

    EXPECT_TRUE(StageLine::Samples({pts[0], pts[1]}, 5).empty());
    // Control points that coincide are not merged: 3 x (4 + 2) = 18.
    EXPECT_EQ(StageLine::Samples(std::vector<Vector3>(4, {1, 2, 3}), 3).size(), 18u);
}

TEST(StageLineTest, TheAuthoringOperationsEditThePointsAndPlaceTheLine) {
    engine::World world;
    WorldMapSetting layout;
    layout.radius = 2000.0f;
    StagesData stages;
    stages.pivotX = 700.0f;
    // The line's type index 1 picks the second entry, with pivotX 700; the first is there to tell
    // a wrong index apart.
    layout._stagesDataList = {StagesData{}, stages};
    engine::GameObject* root = engine::GameObject::Create("root");
    root->SetLocalPosition({0, -2000, 0});
    StageLineData data;
    data.stageTypeIndex = 1;
    data.pts = {{1, 1, 0}, {2, 2, 0}};
    engine::GameObject* object = StageLine::Build(root, data);
    // A child for InitStageLine to clear away.
    engine::GameObject::Create("leftover", object);
    StageLine* line = object->GetComponent<StageLine>();
    auto* renderer = object->GetComponent<engine::anim::LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(object->name(), "StageLine_01");
    EXPECT_EQ(renderer->sortingOrder, 15);
    EXPECT_EQ(renderer->widthMultiplier, 28.0f);

    // Two positions that differ from the control points, so that a MakeSpline which emptied or
    // rebuilt the line would show.
    renderer->SetPositions({{9, 9, 0}, {8, 8, 0}});
    line->MakeSpline();
    EXPECT_EQ(renderer->positionCount(), 2) << "two points leave the line as it was";

    // The layout has to be set first: InitStageLine takes the line's place from its pivotX and
    // radius.
    line->SetLayout(&layout);
    line->InitStageLine();
    EXPECT_EQ(line->pts, (std::vector<Vector3>{{-500, 0, 0}, {-400, 0, 0}, {-300, 0, 0}}));
    EXPECT_EQ(object->localPosition(), (Vector3{700, 2000, 0})) << "its layout's pivotX, the rim's top";
    EXPECT_TRUE(object->children().empty());
    // An index of -1 belongs to no layout, so x falls back to 640 while y still comes from the
    // radius.
    line->stageTypeIndex = -1;
    line->LoadTransformPoint();
    EXPECT_EQ(object->localPosition(), (Vector3{640, 2000, 0})) << "no layout type: 640";

    struct Edit {
        const char* what;
        bool add;
        int index;
        bool done;
        std::vector<float> xs;
    };
    // The rows run in order on one line, each starting from the points the row before left. Adding
    // accepts an index equal to the number of points, which appends; removing needs the index of
    // an existing point. A refused edit returns false and changes nothing.
    const Edit edits[] = {
        {"add in front", true, 0, true, {7, -500, -400, -300}},
        {"add at the end", true, 4, true, {7, -500, -400, -300, 7}},
        {"add past the end", true, 6, false, {7, -500, -400, -300, 7}},
        {"add before the start", true, -1, false, {7, -500, -400, -300, 7}},
        {"remove the second", false, 1, true, {7, -400, -300, 7}},
        {"remove past the end", false, 4, false, {7, -400, -300, 7}},
    };
    for (const Edit& e : edits) {
        const bool done = e.add ? line->AddPoint({7, 0, 0}, e.index) : line->RemovePoint(e.index);
        EXPECT_EQ(done, e.done) << e.what;
        std::vector<float> xs;
        for (const Vector3& p : line->pts)
            xs.push_back(p.x);
        EXPECT_EQ(xs, e.xs) << e.what;
    }
    // Four points are left after the edits, so the rebuilt line has 5 x (4 + 2) = 30 positions.
    line->MakeSpline();
    EXPECT_EQ(renderer->positionCount(), 30);
}

// maptool line on a folder holding the sample layout.
class MapToolLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests work on a copy of the sample layout, so the source folder is not written to.
        const auto layout = engine::io::ReadFile(fs::path(WORLDMAP_SOURCE_DIR) / "worldmap.json");
        ASSERT_TRUE(layout);
        ASSERT_TRUE(engine::io::WriteFileAtomic(folder.Path() / "worldmap.json", *layout));
    }

    // Both streams are emptied first, so out and err hold the text of the latest command alone.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return MapTool::Run(args, out, err);
    }
    std::string Line() { return (folder.Path() / "StageLine_00.json").string(); }
    // The file must exist, as the result of ReadFile is dereferenced unchecked; call this after a
    // run that wrote it.
    json Read() { return json::parse(*engine::io::ReadFile(Line())); }

    testsupport::TempFolder folder;
    std::ostringstream out, err;
};

TEST_F(MapToolLineTest, InitAddAndRemoveWriteTheLineAndPackSamplesIt) {
    ASSERT_EQ(Run({"line", Line(), "0", "init"}), 0) << err.str();
    EXPECT_EQ(out.str(), "StageLine_00: 3 control points, 25 samples\n");
    json line = Read();
    EXPECT_EQ(line["position"], json::parse("[640, 2000, 0]")) << "the layout's pivotX and radius";
    EXPECT_EQ(line["pts"], json::parse("[[-500, 0, 0], [-400, 0, 0], [-300, 0, 0]]"));
    EXPECT_EQ(line["resolution"], 5);

    // A point given as two numbers gets z 0. Index 3 appends to the three points; the next command
    // inserts -450 at 1, between -500 and -400, and the last drops -500. That leaves -450, -400,
    // -300, -200.
    ASSERT_EQ(Run({"line", Line(), "0", "add", "-200,40", "3"}), 0) << err.str();
    ASSERT_EQ(Run({"line", Line(), "0", "add", "-450,20,0", "1"}), 0) << err.str();
    ASSERT_EQ(Run({"line", Line(), "0", "remove", "0"}), 0) << err.str();
    EXPECT_EQ(out.str(), "StageLine_00: 4 control points, 30 samples\n");
    EXPECT_EQ(Read()["pts"], json::parse("[[-450, 20, 0], [-400, 0, 0], [-300, 0, 0], [-200, 40, 0]]"));

    const fs::path packed = folder.Path() / "out.json";
    ASSERT_EQ(Run({"pack", folder.Path().string(), packed.string()}), 0) << err.str();
    WorldMapSetting setting;
    // Read gives a false result on success and fills the setting, which the checks below use.
    ASSERT_FALSE(WorldMapSettingJson::Read(json::parse(*engine::io::ReadFile(packed)), setting));
    const StageLineData* data = setting.GetStageLineData(0);
    ASSERT_NE(data, nullptr);
    // The comparison is exact: the packed samples come back from the JSON equal to freshly
    // computed ones.
    EXPECT_EQ(data->positions, StageLine::Samples(data->pts, 5));
    EXPECT_EQ(data->positions.size(), 30u);
    EXPECT_EQ(setting.GetStageLineData(1), nullptr);
}

TEST_F(MapToolLineTest, ARefusedOperationLeavesTheFileAsItWas) {
    ASSERT_EQ(Run({"line", Line(), "0", "init"}), 0) << err.str();
    // The whole text is kept, so that even a rewrite with other formatting would count as a
    // change.
    const std::string before = *engine::io::ReadFile(Line());
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* reason;
    };
    // Status 1 is a well-formed command that is refused for its index, its layout or its file;
    // status 2 is a command line that cannot be understood. With three points, remove takes 0 to 2
    // and add takes 0 to 3. A line file must also match its layout, both in the index it holds and
    // in its name.
    const Case cases[] = {
        {{"line", Line(), "0", "remove", "3"}, 1, "index 3 lies outside"},
        {{"line", Line(), "0", "add", "1,2", "4"}, 1, "index 4 lies outside 0..3"},
        {{"line", Line(), "1", "remove", "0"}, 1, "holds the line of layout 0"},
        {{"line", Line(), "0", "move", "0"}, 2, "usage"},
        {{"line", Line(), "0", "add", "1,x", "0"}, 2, "usage"},
        {{"line", Line(), "0", "add", "1,2"}, 2, "usage"},
        {{"line", (folder.Path() / "StageLine_03.json").string(), "3", "remove", "0"}, 1, "cannot be read"},
        {{"line", (folder.Path() / "StageLine_03.json").string(), "0", "init"}, 1, "belongs in StageLine_00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args[3];
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << c.args[3] << ": " << err.str();
        EXPECT_EQ(*engine::io::ReadFile(Line()), before) << c.args[3];
    }
    // Neither the failed remove nor the refused init has created the file they named.
    EXPECT_FALSE(fs::exists(folder.Path() / "StageLine_03.json"));

    // A line file whose layout lies outside the layout's stage layouts is refused by pack.
    json line = Read();
    line["stageTypeIndex"] = 4;
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder.Path() / "StageLine_04.json", line.dump()));
    EXPECT_EQ(Run({"pack", folder.Path().string(), (folder.Path() / "out.json").string()}), 1);
    // The line is entry 1 of the packed list because StageLine_00 comes before it.
    EXPECT_NE(err.str().find("_stageLineList[1].stageTypeIndex: index 4 lies outside"), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(folder.Path() / "out.json"));
}

}  // namespace

// The wheel gives each loaded chapter the path line of its stage layout, drawn under the nodes.
TEST_F(WheelTest, EachLoadedChapterDrawsItsPathLineUnderItsNodes) {
    StageLineData data;
    data.stageTypeIndex = 0;
    data.position = {0, 2000, 0};
    data.pts = {{-1536, 0, 0}, {-768, 40, 0}, {256, 0, 0}};
    // The samples are filled in here as packing would do: 5 x (3 + 2) = 25, the count looked for
    // in the scene, the draw list and the dump.
    data.positions = StageLine::Samples(data.pts, 5);
    // Differs from the authored x of 0, so the check on the line's position shows which of the two
    // the wheel uses. Both settings must be in place before the wheel is made.
    setting->_stagesDataList[0].pivotX = 620.0f;
    setting->_stageLineList = {data};
    WorldMapScroll* map = MakeWheel();

    std::vector<engine::GameObject*> lines;
    // The line hangs directly under its chapter, two levels below the wheel.
    for (const auto& child : map->gameObject()->children())
        for (const auto& part : child->children())
            if (part->name() == "StageLine_00") lines.push_back(part.get());
    ASSERT_EQ(lines.size(), map->RootChapters().size()) << "one line per loaded chapter";
    for (engine::GameObject* line : lines) {
        EXPECT_EQ(line->localPosition(), (Vector3{620, 2000, 0})) << "x from the layout, y as authored";
        EXPECT_EQ(line->layer(), WorldMapScroll::kStageScrollLayer);
        EXPECT_EQ(line->GetComponent<engine::anim::LineRenderer>()->positionCount(), 25);
    }

    // Places in the draw list, where an earlier command is drawn underneath a later one; -1 means
    // not found yet.
    int lineAt = -1, firstNodeAt = -1, index = 0;
    for (const engine::render::DrawCommand& cmd : engine::render::RenderList::Build(world, true)) {
        if (cmd.kind == engine::render::DrawKind::Polyline && lineAt < 0) {
            lineAt = index;
            EXPECT_EQ(cmd.points.size(), 25u);
            // The draw command's width is in pixels: 28 world units times the screen's 1280 pixels
            // over its height in units.
            EXPECT_NEAR(cmd.width, 28.0f * 1280.0f / engine::ui::UIRoot::FullHeight(), 1e-3);
        }
        if (cmd.path.find("/stages/stage") != std::string::npos && firstNodeAt < 0) firstNodeAt = index;
        ++index;
    }
    ASSERT_GE(lineAt, 0);
    ASSERT_GE(firstNodeAt, 0);
    EXPECT_LT(lineAt, firstNodeAt) << "order 15 draws under the nodes (22 and up)";

    int dumped = 0;
    // The dump gives the width in world units, so it stays 28 here.
    for (const json& entry : engine::ui::UiDumpJson(world))
        if (entry["type"] == "LineRenderer") {
            ++dumped;
            EXPECT_EQ(entry["sortingOrder"], 15);
            EXPECT_EQ(entry["width"], 28.0);
            EXPECT_EQ(entry["count"], 25);
        }
    EXPECT_EQ(dumped, static_cast<int>(lines.size()));

    // A move far away unloads the old chapters and their lines with them.
    map->MoveToStage(StageDataManager::GetInstance()->GetStartStageIndex(9), false, 0.7f, true);
    // Counted anew from the tree, as the pointers in lines may have gone with their chapters. No
    // frame runs in between, so the move itself must have swapped the chapters.
    int live = 0;
    for (const auto& child : map->gameObject()->children())
        for (const auto& part : child->children())
            live += part->name() == "StageLine_00" ? 1 : 0;
    EXPECT_EQ(live, static_cast<int>(map->RootChapters().size()));
}
