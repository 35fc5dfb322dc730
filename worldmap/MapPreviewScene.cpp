/*
 * Builds one chapter of a layout source on screen, lets its parts be dragged, and writes the
 * result back to the layout file. Command line options are parsed and parked before the scene
 * loads; the scene builder takes them, reads the source into a layout component and hands that to
 * the loader, which creates the visible objects. Dragging changes only those objects, so a save
 * first runs the loader's save operations and then serialises the layout. When the source cannot
 * be read, no loader is set, and both the per-frame update and the save return early.
 */
#include "worldmap/MapPreviewScene.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/SceneManager.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/GroundScroll.h"
#include "worldmap/Stage.h"
#include "worldmap/StageLine.h"
#include "worldmap/WorldMapLoader.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"
#include "worldmap/WorldMapUtil.h"

namespace fs = std::filesystem;
namespace eui = engine::ui;
using engine::GameObject;
using engine::Ref;
using nlohmann::json;

namespace {

constexpr const char* kSourceFile = "worldmap.json";
// The limit is exclusive and in UI units: a node offset by (36, 48) from the pointer is exactly 60
// away and is not picked up.
constexpr float kGrabDistance = 60.0f;

// One function-local slot carries the options from Configure to the scene builder. The builder
// copies it without clearing it, so a later load gets the same options again.
MapPreviewScene::Options& Pending() {
    static MapPreviewScene::Options options;
    return options;
}

// A folder stands for the layout file inside it; any other path, even one that does not exist, is
// taken as the file itself.
fs::path LayoutFile(const fs::path& source) {
    return fs::is_directory(source) ? source / kSourceFile : source;
}

// Parsing runs with exceptions off, so malformed text comes back as a discarded value and becomes
// an error message like an unreadable file does.
std::optional<json> ReadJson(const fs::path& file, std::string& error) {
    const std::optional<std::string> text = engine::io::ReadFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        error = file.string() + ": not JSON";
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<MapPreviewScene::Options> MapPreviewScene::Parse(const engine::io::CommandLine& commandLine,
                                                               std::string& error) {
    Options options;
    const std::string source = commandLine.Value("layout").value_or("");
    if (source.empty()) {
        error = "--scene MapPreview needs --layout SOURCE";
        return std::nullopt;
    }
    options.source = source;
    const std::optional<int64_t> chapter = commandLine.IntValue("chapter");
    // The range is checked on the 64-bit value, before the narrowing below. Chapter 3 on the
    // command line becomes index 2.
    if (!chapter || *chapter < 1 || *chapter > 10000) {
        error = "--scene MapPreview needs --chapter N (1 or more)";
        return std::nullopt;
    }
    options.chapterIndex = static_cast<int>(*chapter) - 1;
    if (commandLine.Has("edit")) {
        const std::string edit = commandLine.Value("edit").value_or("");
        // The index of bg and stages arrives as the sole positional argument, not as part of the
        // option's value; common ignores positional arguments.
        const std::vector<std::string>& rest = commandLine.Positional();
        if (edit == "common") {
            options.edit = Options::Edit::Common;
        } else if ((edit == "bg" || edit == "stages") && rest.size() == 1) {
            int index = -1;
            const std::string& text = rest[0];
            try {
                size_t used = 0;
                index = std::stoi(text, &used);
                // The whole text must be a number: for "12x" stoi reads 12 but uses two of three
                // characters, so it is refused. Text without a number, or one too large for int,
                // throws and ends at -1 too.
                if (used != text.size()) index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0) {
                error = "--edit " + edit + " needs an index of 0 or more";
                return std::nullopt;
            }
            // Only the lower bound is known here. The upper bound depends on the layout and is
            // checked once the scene has loaded it.
            options.edit = edit == "bg" ? Options::Edit::MainBg : Options::Edit::Stages;
            options.editIndex = index;
        } else {
            error = "--edit takes bg B, stages T or common";
            return std::nullopt;
        }
    }
    return options;
}

void MapPreviewScene::Configure(Options options) {
    Pending() = std::move(options);
}

// Fills the layout from the source's JSON. A folder's separate line files are merged in only when
// the layout file has no line list of its own, so an embedded list wins. One bad line file refuses
// the whole source, with that file named in the error.
bool MapPreviewScene::ReadSource(const fs::path& source, WorldMapSetting& out, std::string& error) {
    const fs::path file = LayoutFile(source);
    std::optional<json> value = ReadJson(file, error);
    if (!value) return false;
    if (fs::is_directory(source) && value->is_object() && !value->contains("_stageLineList")) {
        // The folder's line files, sampled as the packer samples them.
        json lines = json::array();
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(source, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(WorldMapScroll::kStageLinePrefix) && name.ends_with(".json"))
                files.push_back(entry.path());
        }
        // Directory iteration has no defined order, while the position in the list is the line's
        // index. Names sort as text, so 02 comes before 10.
        std::sort(files.begin(), files.end());
        for (const fs::path& lineFile : files) {
            const std::optional<json> lineValue = ReadJson(lineFile, error);
            StageLineData line;
            if (!lineValue) return false;
            if (const auto refusal = WorldMapSettingJson::ReadStageLine(*lineValue, line)) {
                error = lineFile.string() + ": " + *refusal;
                return false;
            }
            // The sampled positions are derived from the control points and resolution, replacing
            // whatever the file held, before the line joins the combined JSON.
            line.positions = StageLine::Samples(line.pts, line.resolution);
            lines.push_back(WorldMapSettingJson::WriteStageLine(line));
        }
        (*value)["_stageLineList"] = std::move(lines);
    }
    if (const auto refusal = WorldMapSettingJson::Read(*value, out)) {
        error = file.string() + ": " + *refusal;
        return false;
    }
    return true;
}

// Reads the current file before overwriting it, because its keys decide which form the new one
// takes. An unreadable file counts as having neither a name nor a line list.
bool MapPreviewScene::WriteSource(const fs::path& source, const WorldMapSetting& layout) {
    const fs::path file = LayoutFile(source);
    std::string error;
    const std::optional<json> before = ReadJson(file, error);
    json after =
        WorldMapSettingJson::Write(layout, before && before->contains("name") && (*before)["name"].is_string()
                                               ? (*before)["name"].get<std::string>()
                                               : std::string());
    // The source keeps its own form: the folder's lines stay in their files.
    if (!before || !before->contains("name")) after.erase("name");
    // Without this, lines merged from a folder would be embedded in the layout file, and the next
    // read would take them from there and ignore the line files.
    if (!before || !before->contains("_stageLineList")) after.erase("_stageLineList");
    if (!engine::io::WriteFileAtomic(file, after.dump(2) + "\n")) {
        engine::Log::Error("map preview: cannot write ", file.string());
        return false;
    }
    return true;
}

void MapPreviewScene::Register(engine::World& world) {
    world.RegisterScene(kSceneName, [](engine::Scene&) {
        // No scene view of its own: the preview is the whole screen.
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::InGame);
        UIManager* views = UIManager::GetInstance();
        GameObject* camera = views->cameraObject();
        GameObject* root = GameObject::Create(kSceneName, camera);
        auto* scene = root->AddComponent<MapPreviewScene>();
        // A copy, so the scene keeps its own source path for saving whatever is configured later.
        scene->options = Pending();
        GameObject* layoutObject = GameObject::Create("WorldMapSetting", root);
        auto* layout = layoutObject->AddComponent<WorldMapSetting>();
        scene->layout = Ref<WorldMapSetting>(layout);
        std::string error;
        // On failure the scene stays up with its loader unset and only reports the reason.
        if (!ReadSource(scene->options.source, *layout, error)) {
            engine::Log::Error("map preview: ", error);
            engine::Trace::Event("preview.error", {{"reason", error}});
            return;
        }
        GameObject* loaderObject = WorldMapLoader::Build(root);
        auto* loader = loaderObject->GetComponent<WorldMapLoader>();
        loader->SetLayout(layout);
        scene->loader = Ref<WorldMapLoader>(loader);
        const Options& o = scene->options;
        if (!loader->LoadChapter(o.chapterIndex)) {
            engine::Log::Error("map preview: the layout has no chapter ", o.chapterIndex + 1);
            engine::Trace::Event("preview.error",
                                 {{"reason", "no chapter"}, {"chapter", o.chapterIndex + 1}});
            return;
        }
        // Copied by value, so the icon id used below does not depend on the layout's list staying
        // in place while parts are loaded.
        const ChapterData chapter = *layout->GetChapterData_Editor(o.chapterIndex);
        bool edited = true;
        switch (o.edit) {
            case Options::Edit::MainBg:
                // Options from Parse are never negative here, so only the upper end needs a test.
                // An index past the list is logged below and the preview goes on without an edit
                // part.
                if (o.editIndex < layout->GetMainBgCount())
                    loader->LoadMainBgData(o.editIndex,
                                           &layout->_mainBgDataList[static_cast<size_t>(o.editIndex)], true);
                else
                    edited = false;
                break;
            case Options::Edit::Stages:
                if (o.editIndex < layout->GetStagesDataCount())
                    loader->LoadStagesData(o.chapterIndex, o.editIndex, chapter.stageIconId);
                else
                    edited = false;
                break;
            case Options::Edit::Common:
                loader->LoadCommonBackground(&layout->_commonObjectData);
                break;
            case Options::Edit::None:
                break;
        }
        if (!edited) engine::Log::Error("map preview: --edit names an index outside its list");
        // The layout's ground rings, faded in for the author to see.
        loader->LoadGroundScrollData(*layout);
        for (const Ref<GroundScroll>& ring : loader->_groundScrollList)
            if (GroundScroll* live = ring.get()) live->Show();
        // The wheel as the layout sets it, turned so the chapter's middle node is centred.
        loader->SetScrollAngle(0.0f, layout->radius);
        // Integer division picks the middle: 15 nodes give index 7, the eighth, and 20 give index
        // 10. An empty list gives 0.
        loader->MoveToStage(static_cast<int>(loader->_stageList.size()) / 2);
        if (StageLine* line = loader->GetStageLine()) {
            GameObject* marker = GameObject::Create("moveObject", line->gameObject());
            auto* sprite = marker->AddComponent<eui::Sprite>();
            sprite->SetSpriteName("preview_marker");
            sprite->SetDimensions(24, 24);
            sprite->depth = 40;
            // The marker must be assigned before the call below starts the movement.
            line->moveObject = Ref<GameObject>(marker);
            line->MoveObject();
        }
        // The save button, over the preview.
        GameObject* hud = GameObject::Create("PreviewHud", root);
        hud->AddComponent<eui::Panel>()->depth = 50;
        eui::Button* save =
            popup_template::AddButton(hud, "btnSave", {220.0f, 500.0f, 0.0f}, 180, 70, "lblSave");
        if (GameObject* label = save->gameObject()->Find("lblSave"))
            if (auto* text = label->GetComponent<eui::Label>()) text->SetText("Save");
        // The click handler holds a reference and tests it on each click, so it does nothing once
        // the scene component is gone.
        const Ref<MapPreviewScene> self(scene);
        save->AddOnClick([self] {
            if (MapPreviewScene* s = self.get()) s->OnClickSave();
        });
        // Reached only when both the source and the chapter loaded, so this event marks a usable
        // preview; the early exits send preview.error instead.
        engine::Trace::Event("preview.ready", {{"chapter", o.chapterIndex + 1},
                                               {"edit", static_cast<int>(o.edit)},
                                               {"stages", loader->_stageList.size()},
                                               {"line", loader->GetStageLine() != nullptr},
                                               {"groundRings", loader->_groundScrollList.size()},
                                               {"groundDecos", loader->_groundDecoList.size()}});
    });
}

// All three save operations run whichever part was chosen for editing. They have to come before
// the write, which reads the layout component and knows nothing of the preview objects. Returns
// false when the loader or layout is missing or the file cannot be written.
bool MapPreviewScene::OnClickSave() {
    WorldMapLoader* preview = loader.get();
    WorldMapSetting* setting = layout.get();
    if (!preview || !setting) return false;
    preview->SaveMainBgData();
    preview->SaveStagesData();
    preview->SaveCommonBackground();
    const bool written = WriteSource(options.source, *setting);
    engine::Trace::Event("preview.save",
                         {{"file", LayoutFile(options.source).filename().string()}, {"written", written}});
    return written;
}

// Handles pick-up, movement and release in that order, so a press and release seen in one frame
// still pass through all three steps.
void MapPreviewScene::Update() {
    WorldMapLoader* preview = loader.get();
    if (!preview) return;
    const engine::Vector2 pointer = eui::UIRoot::ScreenToUi(eui::Input::pointerPosition());
    // A press that hits a UI collider, such as the save button, starts no drag.
    if (eui::Input::GetPointerDown() && !eui::Input::Raycast(eui::Input::pointerPosition())) {
        // The nearest node, animation or sprite under the pointer is picked up.
        GameObject* best = nullptr;
        float bestDistance = kGrabDistance;
        const auto consider = [&](GameObject* object) {
            if (!object || !object->activeInHierarchy()) return;
            const engine::Vector3 at = object->position();
            const float d = std::hypot(at.x - pointer.x, at.y - pointer.y);
            // Strictly nearer wins, so on equal distance the earlier candidate stays: stage nodes
            // first, then animations, background sprites and common sprites.
            if (d < bestDistance) {
                bestDistance = d;
                best = object;
            }
        };
        for (const auto& stage : preview->_stageList)
            consider(stage ? stage->gameObject() : nullptr);
        for (const auto& spine : preview->_mainBgSpineAnimations)
            consider(spine ? spine->gameObject() : nullptr);
        for (const auto& sprite : preview->_mainBgSpriteInfoList)
            consider(sprite.renderer ? sprite.renderer->gameObject() : nullptr);
        for (const auto& sprite : preview->_commonSpriteList)
            consider(sprite.renderer ? sprite.renderer->gameObject() : nullptr);
        // With nothing in reach this empties the reference, and the steps below do nothing until
        // the next press.
        _dragged = Ref<GameObject>(best);
        _lastPointer = pointer;
    }
    if (GameObject* object = _dragged.get(); object && eui::Input::isTouching()) {
        // Moving by the pointer's change rather than to its position keeps the grab offset: an
        // object picked up 10 units left of the pointer stays 10 units left. In the pick-up frame
        // the change is zero.
        const engine::Vector2 delta{pointer.x - _lastPointer.x, pointer.y - _lastPointer.y};
        if (delta.x != 0.0f || delta.y != 0.0f)
            object->SetPosition(object->position() + engine::Vector3{delta.x, delta.y, 0.0f});
        _lastPointer = pointer;
    }
    if (eui::Input::GetPointerUp() && _dragged) {
        // The trace reports the position relative to the parent, although the drag itself moved
        // the object in world space.
        const engine::Vector3 at = _dragged->localPosition();
        engine::Trace::Event("preview.drag", {{"object", _dragged->name()}, {"to", {at.x, at.y}}});
        _dragged = {};
    }
}
