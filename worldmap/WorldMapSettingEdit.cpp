// The layout's authoring operations: they create, copy, delete and change its stored records.
#include <algorithm>

#include "worldmap/WorldMapSetting.h"

namespace {

// Signed on both sides: the size is cast to int so the comparison stays between ints, and a
// negative index is turned away before it could be cast to size_t by the callers. An empty list
// has no valid index, not even 0.
template <class T>
bool InList(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// The pointer aims into the vector's own storage, so it serves for one short operation only:
// adding to the list may move its entries, and erasing shifts them.
template <class T>
T* At(std::vector<T>& list, int index) {
    return InList(list, index) ? &list[static_cast<size_t>(index)] : nullptr;
}

// The twin for const operations, so a count or a getter can share the same bounds rule without
// being able to change the entry.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return InList(list, index) ? &list[static_cast<size_t>(index)] : nullptr;
}

// Entries behind the erased one move down by one: erasing index 1 of 4 leaves the former 2 and 3
// at 1 and 2. Delete operations on the layout go through here, which is where their false for a
// bad index comes from.
template <class T>
bool EraseAt(std::vector<T>& list, int index) {
    if (!InList(list, index)) return false;
    list.erase(list.begin() + index);
    return true;
}

// The new entry gets a record of its own. Pushing list.back() itself would put one shared record
// into the list twice, and a later edit of either entry would change both.
void NewChapterIn(std::vector<ChapterDataRef>& list) {
    auto made = std::make_shared<ChapterData>();
    // A first chapter has nothing to copy and keeps the defaults of ChapterData.
    if (!list.empty()) WorldMapSetting::CopyChapterData(*list.back(), *made);
    list.push_back(std::move(made));
}

// One table of names serves both GetChapterField and SetChapterField, so a field added here
// becomes readable and writable together. Names match exactly, case included. The event key is a
// text and not an int, so it is not reachable here and has SetEventCode_Champions instead. The
// pointer lives as long as the chapter passed in.
int* ChapterField(ChapterData& chapter, std::string_view field) {
    if (field == "mainBgId") return &chapter.mainBgId;
    if (field == "groundId") return &chapter.groundId;
    if (field == "frontId") return &chapter.frontId;
    if (field == "stageTypeId") return &chapter.stageTypeId;
    if (field == "stageIconId") return &chapter.stageIconId;
    if (field == "stageNumberId") return &chapter.stageNumberId;
    if (field == "stageEffectId") return &chapter.stageEffectId;
    return nullptr;
}

// Shared by GetBgColor and SetBgColor, so both agree on the numbering; null for a number other
// than 0, 1 or 2 becomes their failure answer.
engine::Color* BgColor(MainBgData& bg, int which) {
    switch (which) {
        case 0:
            return &bg.startColor;
        case 1:
            return &bg.middleColor;
        case 2:
            return &bg.endColor;
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Chapter layouts ----

void WorldMapSetting::NewChapterData() {
    // Only the stored list grows. The current chapter list is separate and does not show the new
    // chapter until it is set again.
    NewChapterIn(_chapterDataList);
}

void WorldMapSetting::NewChapterData_Champions() {
    NewChapterIn(_ChampionsLeagueDataList);
}

// chapterCount is the length wanted, not the number to add: with 5 chapters stored, 8 adds three,
// and 5 or less adds none.
void WorldMapSetting::ChapterAdd(int chapterCount) {
    // New records copied from the front of the list, cyclically, so the list repeats its layouts.
    const size_t original = _chapterDataList.size();
    // With nothing to copy from, the loop below would read entry 0 of an empty list.
    if (original == 0) return;
    // Each pass adds one entry, so i stays behind the end by the original length and may run on
    // into copies made earlier, which keeps the cycle going. With layouts A, B, C and a count of
    // 8, i runs 0 to 4 and the list becomes A B C A B C A B.
    for (size_t i = 0; static_cast<int>(_chapterDataList.size()) < chapterCount; ++i) {
        auto made = std::make_shared<ChapterData>();
        CopyChapterData(*_chapterDataList[i], *made);
        _chapterDataList.push_back(std::move(made));
    }
}

// The record's contents are replaced, event key included, while the record itself stays the same
// object, so other holders of a reference to it see the new values.
void WorldMapSetting::CopyChapterData(const ChapterData& from, ChapterData& to) {
    to = from;
}

// A current chapter list that still refers to the record keeps it alive and goes on showing it
// until that list is set again.
bool WorldMapSetting::DeleteChapterData(int index) {
    return EraseAt(_chapterDataList, index);
}

bool WorldMapSetting::DeleteChapterData_Champions(int index) {
    return EraseAt(_ChampionsLeagueDataList, index);
}

// At yields the list's reference, not the record, hence the second step with get(). The record
// stays owned by the list.
const ChapterData* WorldMapSetting::GetChapterData_Champions(int index) const {
    const ChapterDataRef* entry = At(_ChampionsLeagueDataList, index);
    return entry ? entry->get() : nullptr;
}

// 0 for a missing chapter looks the same as a real id of 0. A caller that must tell them apart
// uses GetChapterField, which answers nullopt.
int WorldMapSetting::GetMainBgId_Editor(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData_Editor(chapterIndex);
    return chapter ? chapter->mainBgId : 0;
}

int WorldMapSetting::GetFrontId_Editor(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData_Editor(chapterIndex);
    return chapter ? chapter->frontId : 0;
}

int WorldMapSetting::GetMainBgId_Champions(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData_Champions(chapterIndex);
    return chapter ? chapter->mainBgId : 0;
}

int WorldMapSetting::GetFrontId_Champions(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData_Champions(chapterIndex);
    return chapter ? chapter->frontId : 0;
}

// An empty text stands both for a missing chapter and for one without an event key.
std::string WorldMapSetting::GetEventId_Champions(int chapterIndex) const {
    const ChapterData* chapter = GetChapterData_Champions(chapterIndex);
    return chapter ? chapter->eventKey : std::string();
}

// Both failures, a chapter outside the list and an unknown field name, give the same nullopt.
std::optional<int> WorldMapSetting::GetChapterField(bool champions, int chapterIndex,
                                                    std::string_view field) const {
    const ChapterDataRef* entry = At(champions ? _ChampionsLeagueDataList : _chapterDataList, chapterIndex);
    if (!entry) return std::nullopt;
    // ChapterField takes a changeable chapter, and this method is const, so it looks the field up
    // in a local copy. The result is then returned by value, because the pointer dies with the
    // copy.
    ChapterData copy = **entry;
    const int* value = ChapterField(copy, field);
    if (!value) return std::nullopt;
    return *value;
}

// The write goes into the shared record, so a current chapter list that refers to this record
// shows the new value at once. The value is stored as given; the ranges of the ids are checked by
// WorldMapSettingJson::Read.
bool WorldMapSetting::SetChapterField(bool champions, int chapterIndex, std::string_view field, int value) {
    ChapterDataRef* entry = At(champions ? _ChampionsLeagueDataList : _chapterDataList, chapterIndex);
    if (!entry) return false;
    int* target = ChapterField(**entry, field);
    if (!target) return false;
    *target = value;
    return true;
}

// League chapters only: the normal list has no such setter here.
bool WorldMapSetting::SetEventCode_Champions(int chapterIndex, const std::string& eventKey) {
    ChapterDataRef* entry = At(_ChampionsLeagueDataList, chapterIndex);
    if (!entry) return false;
    (*entry)->eventKey = eventKey;
    return true;
}

// ---- Main backgrounds ----

bool WorldMapSetting::NewMainBgData() {
    // The new background goes just before the league's, the last one, as a copy of the one before.
    if (_mainBgDataList.size() < 2) return false;
    MainBgData made;
    // The second to last entry is the newest ordinary background. With five entries, index 3 is
    // copied and index 4 is the league's. CopyMainBgData does not carry isChams over, so the new
    // entry keeps the default of MainBgData.
    CopyMainBgData(_mainBgDataList[_mainBgDataList.size() - 2], made);
    // Inserting before end() - 1 keeps the league background last, the place this method relies on
    // next time: in the example the copy takes index 4 and the league's moves to 5.
    _mainBgDataList.insert(_mainBgDataList.end() - 1, std::move(made));
    return true;
}

void WorldMapSetting::NewMainBgData_Champions() {
    MainBgData made;
    if (!_mainBgDataList.empty()) {
        CopyMainBgData(_mainBgDataList.back(), made);
        // Set by hand because CopyMainBgData leaves the flag out.
        made.isChams = true;
    }
    _mainBgDataList.push_back(std::move(made));
}

// Field by field and not by assignment, so that the target's isChams survives. A field added to
// MainBgData is not copied until it is named here.
void WorldMapSetting::CopyMainBgData(const MainBgData& from, MainBgData& to) {
    to.spineList = from.spineList;
    to.sprietList = from.sprietList;
    to.effectsList = from.effectsList;
    to.startColor = from.startColor;
    to.middleColor = from.middleColor;
    to.endColor = from.endColor;
}

// The entry at destIndex is read and the one at sourceIndex is overwritten: CopyMainBgData(3, 1)
// gives background 3 the lists and colours of background 1. Both indexes are checked before
// anything is written.
bool WorldMapSetting::CopyMainBgData(int sourceIndex, int destIndex) {
    if (!InList(_mainBgDataList, destIndex) || !InList(_mainBgDataList, sourceIndex)) return false;
    // The entry keeps its own isChams.
    const MainBgData from = _mainBgDataList[static_cast<size_t>(destIndex)];
    CopyMainBgData(from, _mainBgDataList[static_cast<size_t>(sourceIndex)]);
    return true;
}

// Chapters name their background by index and are not renumbered: after background 1 is deleted, a
// chapter with mainBgId 2 shows what used to be background 3.
bool WorldMapSetting::DeleteMainBgData(int index) {
    return EraseAt(_mainBgDataList, index);
}

std::optional<engine::Color> WorldMapSetting::GetBgColor(int mainBgIndex, int which) const {
    const MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return std::nullopt;
    // A copy for the same reason as in GetChapterField: BgColor wants a changeable background. It
    // takes the background's lists along, so this suits authoring more than a call in every frame.
    MainBgData copy = *bg;
    const engine::Color* color = BgColor(copy, which);
    if (!color) return std::nullopt;
    return *color;
}

bool WorldMapSetting::SetBgColor(int mainBgIndex, int which, engine::Color color) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    // A bad background index and a bad colour number both end as a null target, so one test covers
    // them.
    engine::Color* target = bg ? BgColor(*bg, which) : nullptr;
    if (!target) return false;
    *target = color;
    return true;
}

// ---- Skeletal-animation entries ----

int WorldMapSetting::GetMainBgSpineCount(int mainBgIndex) const {
    const MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg ? static_cast<int>(bg->spineList.size()) : 0;
}

// Hands out the stored entry itself for editing in place. Take it again after entries or
// backgrounds are added, deleted or sorted, since the pointer may then be invalid or aim at
// another entry.
WorldMapSpineInfo* WorldMapSetting::MainBgSpine(int mainBgIndex, int spineIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg ? At(bg->spineList, spineIndex) : nullptr;
}

bool WorldMapSetting::CreateMainBgSpine(int mainBgIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    if (!bg->spineList.empty()) {
        // A new entry starts as a twin of the last one, ready to be adjusted. The standard
        // library's push_back accepts a reference to an element of the same vector, even when it
        // has to reallocate.
        bg->spineList.push_back(bg->spineList.back());
        return true;
    }
    // spineName is not set here. The JSON reader refuses an empty one, so the entry needs a name
    // before the layout is written for later reading.
    WorldMapSpineInfo made;
    made.type = WorldMapSpineInfo::Type::Sky;
    made.anchor = WorldMapSpineInfo::Anchor::Bottom;
    made.position = engine::Vector2{0.0f, -568.0f};  // the bottom centre of the design screen
    made.sortingOrder = 0;
    bg->spineList.push_back(std::move(made));
    return true;
}

bool WorldMapSetting::ClearSpineList(int mainBgIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    bg->spineList.clear();
    return true;
}

bool WorldMapSetting::DeleteSpine(int mainBgIndex, int spineIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg && EraseAt(bg->spineList, spineIndex);
}

// False means only that the background does not exist; an unknown sortType still answers true.
bool WorldMapSetting::SortingSpineList(int mainBgIndex, int sortType) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    auto& list = bg->spineList;
    switch (sortType) {
        case 0:
            // std::sort does not keep the order of equal entries, so two with the same key may
            // swap places; this holds for the three sorts alike. Names compare character by
            // character, capitals before small letters: "Zoo" comes before "air".
            std::sort(list.begin(), list.end(),
                      [](const auto& a, const auto& b) { return a.spineName < b.spineName; });
            break;
        case 1:
            std::sort(list.begin(), list.end(),
                      [](const auto& a, const auto& b) { return a.sortingOrder < b.sortingOrder; });
            break;
        case 2:
            // Ordered by the number behind the type, so Sky entries come first, then Ground, then
            // Front, the order in which WorldMapSettingJson numbers them.
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                return static_cast<int>(a.type) < static_cast<int>(b.type);
            });
            break;
        default:
            break;
    }
    return true;
}

// ---- Sprite and effect entries ----

int WorldMapSetting::GetMainBgSpriteCount(int mainBgIndex) const {
    const MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg ? static_cast<int>(bg->sprietList.size()) : 0;
}

// Replaces the whole entry, position and sorting order included; SetMainBgSpriteAsset is the one
// that swaps the picture alone.
bool WorldMapSetting::SetMainBgSpriteInfo(int mainBgIndex, int spriteIndex,
                                          const WorldMapSpriteInfo& spriteInfo) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    WorldMapSpriteInfo* entry = bg ? At(bg->sprietList, spriteIndex) : nullptr;
    if (!entry) return false;
    *entry = spriteInfo;
    return true;
}

bool WorldMapSetting::SetMainBgSpriteAsset(int mainBgIndex, int spriteIndex, const std::string& assetName,
                                           const std::string& spriteName) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    WorldMapSpriteInfo* entry = bg ? At(bg->sprietList, spriteIndex) : nullptr;
    if (!entry) return false;
    // The position and the sorting order stay, so a picture can be exchanged without placing it
    // again.
    entry->assetName = assetName;
    entry->spriteName = spriteName;
    return true;
}

bool WorldMapSetting::ClearMainBgSprite(int mainBgIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    bg->sprietList.clear();
    return true;
}

bool WorldMapSetting::DeleteMainBgSprite(int mainBgIndex, int spriteIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg && EraseAt(bg->sprietList, spriteIndex);
}

bool WorldMapSetting::CreateMainBgSpriteInfo(int mainBgIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    if (!bg->sprietList.empty()) {
        bg->sprietList.push_back(bg->sprietList.back());
        return true;
    }
    WorldMapSpriteInfo made;
    // Only the first sprite of a background gets this order; later ones inherit it from the entry
    // before. The first effect starts at 14, one lower.
    made.sortingOrder = 15;
    bg->sprietList.push_back(std::move(made));
    return true;
}

int WorldMapSetting::GetMainBgEffectsCount(int mainBgIndex) const {
    const MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg ? static_cast<int>(bg->effectsList.size()) : 0;
}

bool WorldMapSetting::SetMainBgEffectInfo(int mainBgIndex, int effectIndex,
                                          const MainBgData::EffectInfo& effectInfo) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    MainBgData::EffectInfo* entry = bg ? At(bg->effectsList, effectIndex) : nullptr;
    if (!entry) return false;
    *entry = effectInfo;
    return true;
}

// Changes the asset only; the position, the anchor and the sorting order of the effect stay.
bool WorldMapSetting::SetMainBgEffectAsset(int mainBgIndex, int effectIndex, const std::string& assetName) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    MainBgData::EffectInfo* entry = bg ? At(bg->effectsList, effectIndex) : nullptr;
    if (!entry) return false;
    entry->assetName = assetName;
    return true;
}

bool WorldMapSetting::ClearMainBgEffects(int mainBgIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    bg->effectsList.clear();
    return true;
}

bool WorldMapSetting::DeleteMainBgEffects(int mainBgIndex, int effectIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    return bg && EraseAt(bg->effectsList, effectIndex);
}

bool WorldMapSetting::CreateMainBgEffectInfo(int mainBgIndex) {
    MainBgData* bg = At(_mainBgDataList, mainBgIndex);
    if (!bg) return false;
    if (!bg->effectsList.empty()) {
        bg->effectsList.push_back(bg->effectsList.back());
        return true;
    }
    MainBgData::EffectInfo made;
    // A first effect needs its order and anchor set here, as there is no earlier entry to take
    // them from.
    made.sortingOrder = 14;
    made.anchor = WorldMapSpineInfo::Anchor::Center;
    bg->effectsList.push_back(std::move(made));
    return true;
}

// ---- Stage layouts ----

void WorldMapSetting::NewStagesData() {
    StagesData made;
    // Written out here and not taken from DefaultStagesPivotX and DefaultStagesBgWidth, which the
    // JSON reader uses for absent fields, so a change to those constants does not reach new
    // layouts.
    made.pivotX = 640.0f;
    made.bgWidth = 1920.0f;
    _stagesDataList.push_back(std::move(made));
}

// Chapters and path lines refer to layouts by index and stay as they are, so after a deletion they
// need matching by hand when they named a later layout.
bool WorldMapSetting::DeleteStagesData(int index) {
    return EraseAt(_stagesDataList, index);
}

// Keep the value above 0: the JSON reader refuses a layout with any other width.
bool WorldMapSetting::SetStagesBgWidth(int index, float value) {
    StagesData* layout = At(_stagesDataList, index);
    if (!layout) return false;
    layout->bgWidth = value;
    return true;
}

bool WorldMapSetting::SetStagesPivotX(int index, float value) {
    StagesData* layout = At(_stagesDataList, index);
    if (!layout) return false;
    layout->pivotX = value;
    return true;
}

int WorldMapSetting::GetStageCount(int index) const {
    const StagesData* layout = At(_stagesDataList, index);
    return layout ? static_cast<int>(layout->stagePositions.size()) : 0;
}

// Not const, because asking for a position can lengthen the list. A caller that only wants to look
// should compare with GetStageCount first.
std::optional<engine::Vector2> WorldMapSetting::GetStagePostion(int index, int stageIndex) {
    StagesData* layout = At(_stagesDataList, index);
    if (!layout || stageIndex < 0) return std::nullopt;
    auto& positions = layout->stagePositions;
    // With three positions and a stageIndex of 5 the list grows to six; entries 3, 4 and 5 are (0,
    // 0), and GetStageCount answers 6 from then on.
    if (stageIndex >= static_cast<int>(positions.size()))
        positions.resize(static_cast<size_t>(stageIndex) + 1, engine::Vector2{0.0f, 0.0f});
    return positions[static_cast<size_t>(stageIndex)];
}

bool WorldMapSetting::CreateStage(int index) {
    StagesData* layout = At(_stagesDataList, index);
    if (!layout) return false;
    auto& positions = layout->stagePositions;
    // The new stage lies exactly on the last one until it is moved.
    positions.push_back(positions.empty() ? engine::Vector2{0.0f, 0.0f} : positions.back());
    return true;
}

// Later stages move down by one, so they take over the number of the stage before them.
bool WorldMapSetting::DeleteStage(int index, int stageIndex) {
    StagesData* layout = At(_stagesDataList, index);
    return layout && EraseAt(layout->stagePositions, stageIndex);
}

// ---- Common items and ground rings ----

bool WorldMapSetting::SetCommonItemSprite(int itemIndex, const std::string& assetName,
                                          const std::string& spriteName) {
    CommonBackgroundData::Item* item = At(_commonObjectData.itemList, itemIndex);
    if (!item) return false;
    item->assetName = assetName;
    item->spriteName = spriteName;
    return true;
}

bool WorldMapSetting::DeleteCommonItem(int itemIndex) {
    return EraseAt(_commonObjectData.itemList, itemIndex);
}

void WorldMapSetting::CreateCommonItem() {
    CommonBackgroundData::Item made;
    made.startPostions = engine::Vector3::Zero();
    // A scale of one on each axis shows the sprite at its own size. The JSON reader uses the same
    // value when the field is absent.
    made.localScale = engine::Vector3::One();
    made.sortingOrder = 0;
    _commonObjectData.itemList.push_back(std::move(made));
}

// A ring starts with the defaults of GroundScrollData; its order, speed and items are filled in by
// the operations below.
void WorldMapSetting::CreateGroundScrollData() {
    _groundScrollDataList.push_back(GroundScrollData{});
}

bool WorldMapSetting::DeletGroundScrollData(int layerIndex) {
    return EraseAt(_groundScrollDataList, layerIndex);
}

bool WorldMapSetting::SetGroundScrollSortingOrder(int layerIndex, int value) {
    GroundScrollData* ring = At(_groundScrollDataList, layerIndex);
    if (!ring) return false;
    ring->sortingOrder = value;
    return true;
}

bool WorldMapSetting::SetGroundScrollSpeed(int layerIndex, float value) {
    GroundScrollData* ring = At(_groundScrollDataList, layerIndex);
    if (!ring) return false;
    ring->speed = value;
    return true;
}

int WorldMapSetting::GetGourndSpriteItemCount(int layerIndex) const {
    const GroundScrollData* ring = At(_groundScrollDataList, layerIndex);
    return ring ? static_cast<int>(ring->itemList.size()) : 0;
}

// Either index out of range leaves item null, and nothing is written.
bool WorldMapSetting::SetGroundSpriteItem(int layerIndex, int itemIndex, const std::string& assetName,
                                          const std::string& spriteName) {
    GroundScrollData* ring = At(_groundScrollDataList, layerIndex);
    GroundScrollData::Item* item = ring ? At(ring->itemList, itemIndex) : nullptr;
    if (!item) return false;
    item->assetName = assetName;
    item->spriteName = spriteName;
    return true;
}

bool WorldMapSetting::DeleteGroundSpriteItem(int layerIndex, int itemIndex) {
    GroundScrollData* ring = At(_groundScrollDataList, layerIndex);
    return ring && EraseAt(ring->itemList, itemIndex);
}

// Unlike new background sprites, the item is not a copy of the last one; SetGroundSpriteItem gives
// it its names afterwards.
bool WorldMapSetting::CreateGroundSpriteItem(int layerIndex) {
    GroundScrollData* ring = At(_groundScrollDataList, layerIndex);
    if (!ring) return false;
    ring->itemList.push_back(GroundScrollData::Item{});
    return true;
}
