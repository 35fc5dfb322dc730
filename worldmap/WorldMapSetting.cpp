/*
 * Reads the world-map layout into a component and answers lookups on it by index. LoadFile and
 * LoadGlobal make the object that carries the layout and keep it across scene changes.
 * SetCurrentChapterList and SetCurrentChapterListMax then build the current chapter list from the
 * stored one, and the chapter getters work on that current list. An index outside a list gives
 * null, an id of 0 or a fallback record, so callers can ask about neighbours past either end of
 * the map.
 */
#include "worldmap/WorldMapSetting.h"

#include <algorithm>

#include "content/BuiltinResources.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "events/EventSkinData.h"
#include "worldmap/WorldMapSettingJson.h"

namespace {

// Null for an index outside the list. Otherwise the pointer leads into the vector itself, so it
// holds only until that list is changed.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

}  // namespace

// Rebuilds the current list as the first chapterMax stored chapters, with the league's chapter, if
// wanted, as the last entry. Growth of the stored list is permanent: a later call with a smaller
// chapterMax takes fewer entries but does not shorten it.
void WorldMapSetting::SetCurrentChapterList(int chapterMax, bool isChampionsLeague) {
    if (!_chapterDataList.empty()) {
        // The stored list grows by references to its own records, so it repeats cyclically.
        while (static_cast<int>(_chapterDataList.size()) < chapterMax) {
            // The count is fixed before the loop because the list grows inside it. With 3 records
            // and chapterMax 8, i runs 0 to 4 and the order becomes 0 1 2 0 1 2 0 1: entries 3 and
            // 4 are read after this same loop has added them.
            const int count = static_cast<int>(_chapterDataList.size());
            for (int i = 0; i < chapterMax - count; ++i)
                _chapterDataList.push_back(_chapterDataList[static_cast<size_t>(i)]);
        }
    }
    _currentChapterDataList.clear();
    // An empty stored list cannot grow, so the minimum keeps the copy at zero entries instead of
    // reading past its end.
    const int normal = std::min(chapterMax, static_cast<int>(_chapterDataList.size()));
    for (int i = 0; i < normal; ++i)
        _currentChapterDataList.push_back(_chapterDataList[static_cast<size_t>(i)]);
    if (!isChampionsLeague || _ChampionsLeagueDataList.empty()) return;
    const EventSkinData* skin = LocalData::eventSkinData.get();
    const std::string wanted = skin && skin->isSkinEventOpen() ? skin->GetCode() : kNormalLeagueKey;
    // The first league record stands in when no entry carries the wanted key; among several
    // matches the earliest wins.
    ChapterDataRef league = _ChampionsLeagueDataList.front();
    for (const ChapterDataRef& entry : _ChampionsLeagueDataList) {
        if (entry->eventKey == wanted) {
            league = entry;
            break;
        }
    }
    _currentChapterDataList.push_back(league);
}

// Takes the whole stored list, including repeats added by SetCurrentChapterList, and drops any
// league entry.
void WorldMapSetting::SetCurrentChapterListMax() {
    _currentChapterDataList = _chapterDataList;
}

const ChapterData* WorldMapSetting::GetChapterData(int index) const {
    const ChapterDataRef* entry = At(_currentChapterDataList, index);
    return entry ? entry->get() : nullptr;
}

// Indexes the stored list, not the current one. With 10 stored chapters, 4 in use and the league
// open, index 4 is the league in GetChapterData but the fifth stored chapter here.
const ChapterData* WorldMapSetting::GetChapterData_Editor(int index) const {
    const ChapterDataRef* entry = At(_chapterDataList, index);
    return entry ? entry->get() : nullptr;
}

// As in the id getters below, 0 is returned for a missing chapter, which callers cannot tell from
// a record whose id is 0.
int WorldMapSetting::GetMainBgId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->mainBgId : 0;
}

int WorldMapSetting::GetFrontId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->frontId : 0;
}

int WorldMapSetting::GetStagesTypeId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->stageTypeId : 0;
}

int WorldMapSetting::GetGroundId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->groundId : 0;
}

int WorldMapSetting::GetStageIconId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->stageIconId : 0;
}

int WorldMapSetting::GetStageNumberId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->stageNumberId : 0;
}

int WorldMapSetting::GetStageEffectId(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData(chapterIndex);
    return chapter ? chapter->stageEffectId : 0;
}

const MainBgData* WorldMapSetting::GetMainBgData(int index) const {
    return At(_mainBgDataList, index);
}

// Unlike GetMainBgData, an index out of range is clamped: with 5 backgrounds, -1 reads the first
// and 12 the last. A background without spines borrows the first one's list, which may be empty
// too.
const std::vector<WorldMapSpineInfo>& WorldMapSetting::GetMainBgSpineList(int mainBgIndex) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::vector<WorldMapSpineInfo> kNone;
    if (_mainBgDataList.empty()) return kNone;
    const int last = static_cast<int>(_mainBgDataList.size()) - 1;
    const MainBgData& chosen = _mainBgDataList[static_cast<size_t>(std::clamp(mainBgIndex, 0, last))];
    return chosen.spineList.empty() ? _mainBgDataList.front().spineList : chosen.spineList;
}

const StagesData* WorldMapSetting::GetStagesData(int index) const {
    return At(_stagesDataList, index);
}

// Matches the record's own stageTypeIndex, not its position in the list; the first match wins.
const StageLineData* WorldMapSetting::GetStageLineData(int stageTypeIndex) const {
    for (const StageLineData& line : _stageLineList)
        if (line.stageTypeIndex == stageTypeIndex) return &line;
    return nullptr;
}

const GroundScrollData* WorldMapSetting::GetGroundScrollData(int layerIndex) const {
    return At(_groundScrollDataList, layerIndex);
}

std::string WorldMapSetting::GetSpriteNumber(int chapterIndex, bool enable, int n, bool isEditor) const {
    return enable ? GetEnableSpriteNumber(chapterIndex, n, isEditor) : GetDisableSpriteNumber(n);
}

// Style 2 and n 7 give "stagenumber2_7"; an unknown chapter falls back to style 0.
std::string WorldMapSetting::GetEnableSpriteNumber(int chapterIndex, int n, bool isEitor) const {
    const ChapterData* chapter = isEitor ? GetChapterData_Editor(chapterIndex) : GetChapterData(chapterIndex);
    const int style = chapter ? chapter->stageNumberId : 0;
    return "stagenumber" + std::to_string(style) + "_" + std::to_string(n);
}

std::string WorldMapSetting::GetDisableSpriteNumber(int n) {
    return "stagenumber_disable_" + std::to_string(n);
}

// Tries the loader's asset first, then the built-in copy. Returns null when neither is accepted,
// so callers must check.
WorldMapSetting* WorldMapSetting::LoadGlobal() {
    ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
    ContentAssetPtr asset = loader->GetGlobalWorkdMapSetting();
    std::string source = loader->lastSource();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (asset && asset->kind == ContentAsset::Kind::Data) {
            engine::GameObject* object = engine::GameObject::Create("WorldMapSetting");
            auto* setting = object->AddComponent<WorldMapSetting>();
            // An empty refusal means the layout was accepted. Each try fills a new object, and a
            // refused one is destroyed below, so nothing half read reaches the second try.
            if (const auto refusal = WorldMapSettingJson::Read(asset->json, *setting); !refusal) {
                engine::DontDestroyOnLoad(object);
                return setting;
            } else {
                engine::Log::Error("the world-map layout from ", source, " is refused (", *refusal, ")",
                                   source.rfind("builtin:", 0) == 0 ? "" : "; the built-in copy is taken");
            }
            engine::DestroyImmediate(object);
        } else {
            engine::Log::Warning("the world-map layout cannot be loaded from ", source,
                                 source.rfind("builtin:", 0) == 0 ? "" : "; the built-in copy is taken");
        }
        // Stops once the built-in copy itself has failed, since another try would read the same
        // file.
        if (source == std::string("builtin:") + kBuiltinPath) break;
        asset = BuiltinResources::LoadFile(kBuiltinPath, ContentAsset::Kind::Data);
        source = std::string("builtin:") + kBuiltinPath;
    }
    engine::Log::Error("the lobby shows no world map: no layout could be read");
    return nullptr;
}

WorldMapSetting* WorldMapSetting::LoadFile(const std::string& path) {
    const std::optional<std::string> text = engine::io::ReadFile(path);
    // With exceptions turned off, bad JSON yields a discarded value. An unreadable file yields a
    // null value, which does not count as discarded, hence the separate test of text.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || json.is_discarded()) {
        engine::Log::Error("the world-map layout ", path, " cannot be read", text ? " (not JSON)" : "");
        return LoadGlobal();
    }
    engine::GameObject* object = engine::GameObject::Create("WorldMapSetting");
    auto* setting = object->AddComponent<WorldMapSetting>();
    if (const auto refusal = WorldMapSettingJson::Read(json, *setting)) {
        engine::Log::Error("the world-map layout ", path, " is refused: ", *refusal);
        // Destroyed before falling back, so the refused object does not remain beside the one
        // LoadGlobal makes.
        engine::DestroyImmediate(object);
        return LoadGlobal();
    }
    engine::DontDestroyOnLoad(object);
    return setting;
}
