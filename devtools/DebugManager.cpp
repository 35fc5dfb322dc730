/*
 * Gives the developer switches their text form and keeps the use counters. A table ties each saved
 * switch's name to a typed pointer to its static field; ApplySavedValues splits the text, looks
 * names up in that table and lets ParseValue turn each value into a deferred write, so a bad entry
 * leaves all switches as they were. The counters live in one function-local object shared by the
 * Add, Get and Clear operations. A new saved switch needs its field in the header, a row in the
 * table and a line in Reset.
 */
#include "devtools/DebugManager.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/CommandLine.h"

namespace {

using Field = std::variant<bool*, int*, float*, engine::Vector3*>;

// The pointer type held by `field` decides how the value's text is read, so a row needs no
// separate type tag.
struct SavedValue {
    std::string_view name;
    Field field;
};

// The switches a scene's holder saves, in declaration order.
const std::vector<SavedValue>& SavedValues() {
    using D = DebugManager;
    static const std::vector<SavedValue> values{
        {"guiShow", &D::guiShow},
        {"IsLowQualityDevice", &D::IsLowQualityDevice},
        {"testTime1", &D::testTime1},
        {"testTime2", &D::testTime2},
        {"testTime3", &D::testTime3},
        {"testVectro1", &D::testVectro1},
        {"isTest1", &D::isTest1},
        {"testEaseType", &D::testEaseType},
        {"testLeanEaseType", &D::testLeanEaseType},
        {"isIosX", &D::isIosX},
        {"BoomRemoveTime", &D::BoomRemoveTime},
        {"candySpeed", &D::candySpeed},
        {"_AutoPlay", &D::_AutoPlay},
        {"_AutoPlayAllRandom", &D::_AutoPlayAllRandom},
        {"_NextPlay", &D::_NextPlay},
        {"_OnlyOneSceneIngame", &D::_OnlyOneSceneIngame},
        {"_debugMode", &D::_debugMode},
        {"_drawRowColumn", &D::_drawRowColumn},
        {"_StartItemButterfly", &D::_StartItemButterfly},
        {"_StartItemFork", &D::_StartItemFork},
        {"_StartItemBomb", &D::_StartItemBomb},
        {"_StartItemBalance", &D::_StartItemBalance},
        {"_SoundLog", &D::_SoundLog},
        {"_effectLog", &D::_effectLog},
        {"_heightItem", &D::_heightItem},
        {"_widthItem", &D::_widthItem},
        {"_clearStart", &D::_clearStart},
        {"_fpsDcolumn", &D::_fpsDcolumn},
        {"_bundleEditor", &D::_bundleEditor},
        {"_bombLog", &D::_bombLog},
        {"_isLocalMapFile", &D::_isLocalMapFile},
        {"_missionSpineHide", &D::_missionSpineHide},
        {"_hideTutorial", &D::_hideTutorial},
        {"_isSkinEvent", &D::_isSkinEvent},
    };
    return values;
}

// The whole text must be one finite number: from_chars skips no leading space and takes no plus
// sign, the end check refuses "1.5x", and isfinite refuses "inf" and "nan", which from_chars
// itself accepts.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// One value for one field, stored by `apply`; false when the text is no value of its type.
bool ParseValue(Field field, std::string_view text, std::function<void()>& apply) {
    if (bool** flag = std::get_if<bool*>(&field)) {
        bool value = false;
        if (text == "1" || text == "true")
            value = true;
        else if (text != "0" && text != "false")
            return false;
        // The write captures the target and the parsed value, not the text, and runs only if the
        // caller calls it.
        apply = [target = *flag, value] { *target = value; };
        return true;
    }
    if (int** number = std::get_if<int*>(&field)) {
        const std::optional<int64_t> value = engine::io::ParseInt64(text);
        // The text is read as 64 bits so that a number outside int is refused rather than wrapped:
        // 2147483648 fails, 2147483647 passes.
        if (!value || *value < INT32_MIN || *value > INT32_MAX) return false;
        apply = [target = *number, value = static_cast<int>(*value)] { *target = value; };
        return true;
    }
    if (float** number = std::get_if<float*>(&field)) {
        const std::optional<float> value = ParseFloat(text);
        if (!value) return false;
        apply = [target = *number, value = *value] { *target = value; };
        return true;
    }
    // Only the vector pointer is left at this point; a new type in Field needs its own branch
    // above.
    engine::Vector3 vector;
    float* parts[] = {&vector.x, &vector.y, &vector.z};
    size_t begin = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The first two parts end at a comma and the last runs to the end of the text. For "1,2,3"
        // the parts start at 0, 2 and 4. "1,2" fails for want of a second comma, and "1,2,3,4"
        // fails because "3,4" is not one number.
        const size_t comma = i < 2 ? text.find(',', begin) : text.size();
        if (comma == std::string_view::npos) return false;
        const std::optional<float> value = ParseFloat(text.substr(begin, comma - begin));
        if (!value) return false;
        *parts[i] = *value;
        begin = comma + 1;
    }
    apply = [target = std::get<engine::Vector3*>(field), vector] { *target = vector; };
    return true;
}

struct Counters {
    std::vector<EffectCount> effects;
    std::vector<SoundCount> sounds;
    std::vector<EffectCount> spines;
    std::vector<PrefabCount> prefabs;
};

// Built on first use, so counting works even from another file's static initialisation.
Counters& TheCounters() {
    static Counters counters;
    return counters;
}

// Adds one to the record of that name, or appends a new record that starts at 1: "a", "b", "a"
// leaves a with 2 and b with 1, in order of first use. The search is linear, and an append may
// move the records, so references into the list do not survive it.
template <typename Record>
void Count(std::vector<Record>& list, std::string_view name) {
    bool found = false;
    for (Record& record : list)
        if (record._name == name) {
            record.AddCount();
            found = true;
        }
    if (found) return;
    Record record;
    record._name = std::string(name);
    record.AddCount();
    list.push_back(std::move(record));
}

}  // namespace

// The pointer refers to the player's own data and is not a copy, so fetch it again rather than
// keep it across a change of player record.
const std::map<std::string, int, std::less<>>* DebugManager::GetLocalData() {
    const PlayerData* player = LocalData::playerData.get();
    return player ? &player->GetItemDic() : nullptr;
}

void DebugManager::AddEffectCount(std::string_view name) {
    Count(TheCounters().effects, name);
}

void DebugManager::AddSoundCount(std::string_view name) {
    Count(TheCounters().sounds, name);
}

void DebugManager::AddSpineCount(std::string_view name) {
    Count(TheCounters().spines, name);
}

void DebugManager::AddPrefabCount(std::string_view name) {
    Count(TheCounters().prefabs, name);
}

std::vector<EffectCount>& DebugManager::GetEffectCount() {
    return TheCounters().effects;
}

std::vector<SoundCount>& DebugManager::GetSoundCount() {
    return TheCounters().sounds;
}

std::vector<EffectCount>& DebugManager::GetSpineCount() {
    return TheCounters().spines;
}

std::vector<PrefabCount>& DebugManager::GetPrefabCount() {
    return TheCounters().prefabs;
}

void DebugManager::ClearCount() {
    Counters& counters = TheCounters();
    counters.effects.clear();
    counters.sounds.clear();
    counters.spines.clear();
    counters.prefabs.clear();
}

// Works in two passes: every entry is parsed into `changes` first, and the writes run only when
// the whole text has passed. Names and values are matched exactly, without trimming, so
// "candySpeed =5" names no switch. An empty text is valid and changes nothing, and `error` is
// written only on failure.
bool DebugManager::ApplySavedValues(std::string_view text, std::string& error) {
    std::vector<std::function<void()>> changes;
    size_t begin = 0;
    // The bound includes text.size() so that the empty piece after a trailing ';' is still seen.
    // For "a=1;" the second round starts at 4, finds an empty entry, moves begin to 5 and leaves
    // the loop. An empty entry between two ';' does not pass that test and is reported as
    // malformed.
    while (begin <= text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = text.substr(begin, end - begin);
        begin = end + 1;
        // A trailing ';' ends the list.
        if (entry.empty() && begin > text.size()) break;
        const size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            error = "'" + std::string(entry) + "' is not NAME=VALUE";
            return false;
        }
        const std::string_view name = entry.substr(0, equals);
        const std::string_view value = entry.substr(equals + 1);
        const SavedValue* known = nullptr;
        for (const SavedValue& saved : SavedValues())
            if (saved.name == name) known = &saved;
        if (!known) {
            error = "no switch is named '" + std::string(name) + "'";
            return false;
        }
        std::function<void()> apply;
        if (!ParseValue(known->field, value, apply)) {
            error = "'" + std::string(value) + "' is no value of " + std::string(name);
            return false;
        }
        changes.push_back(std::move(apply));
    }
    // Writes run in text order, so for a repeated name the last value stands.
    for (const auto& apply : changes)
        apply();
    return true;
}

// The views point at string literals in the table and stay valid for the whole run.
std::vector<std::string_view> DebugManager::SavedValueNames() {
    std::vector<std::string_view> names;
    for (const SavedValue& saved : SavedValues())
        names.push_back(saved.name);
    return names;
}

// Repeats the header's initial values by hand, so a default changed there must be changed here
// too. It also clears autoPlayRun, which has no row in the table and so cannot be set by
// ApplySavedValues.
void DebugManager::Reset() {
    guiShow = false;
    IsLowQualityDevice = false;
    testTime1 = 30.0f;
    testTime2 = 30.0f;
    testTime3 = 0.0f;
    testVectro1 = {};
    isTest1 = false;
    testEaseType = 0;
    testLeanEaseType = 0;
    isIosX = false;
    BoomRemoveTime = 0.0f;
    candySpeed = 1000.0f;
    _AutoPlay = false;
    _AutoPlayAllRandom = false;
    _NextPlay = false;
    _OnlyOneSceneIngame = false;
    _debugMode = true;
    _drawRowColumn = false;
    _StartItemButterfly = false;
    _StartItemFork = false;
    _StartItemBomb = false;
    _StartItemBalance = false;
    _SoundLog = false;
    _effectLog = false;
    _heightItem = false;
    _widthItem = false;
    _clearStart = 3;
    _fpsDcolumn = false;
    _bundleEditor = false;
    _bombLog = false;
    _isLocalMapFile = false;
    _missionSpineHide = false;
    _hideTutorial = false;
    _isSkinEvent = false;
    autoPlayRun = false;
    ClearCount();
}
