#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/DebugCount.h"
#include "engine/scene/Math.h"

// The developer switches the game reads. The switches live in this header alone so that any
// folder can read them without linking the developer tools; the values a scene saves with its
// holder come from `--debug "NAME=VALUE;..."` (ApplySavedValues). A run's holder keeps them for
// the whole run. Most switches are read by nobody and kept for the developers' own use.
struct DebugManager {
    static inline bool guiShow = false;
    static inline bool IsLowQualityDevice = false;
    // Chooses the character of the goal notice: 0 the main one, 1 the balance one (placed a
    // little lower), 2 the boss; any other value keeps the stage's own choice.
    static inline float testTime1 = 30.0f;
    static inline float testTime2 = 30.0f;
    static inline float testTime3 = 0.0f;
    static inline engine::Vector3 testVectro1{};
    static inline bool isTest1 = false;
    // Ease kinds (0: linear). The lean one eases the coconut's flight to its mission icon.
    static inline int testEaseType = 0;
    static inline int testLeanEaseType = 0;
    // Tall notched screen: Util::IsIPhoneX answers it.
    static inline bool isIosX = false;
    static inline float BoomRemoveTime = 0.0f;
    static inline float candySpeed = 1000.0f;
    // Written by SetAutoSetting and read by nobody: auto-play is a property of the run.
    static inline bool _AutoPlay = false;
    // The bot taps at random on block-count and boss stages.
    static inline bool _AutoPlayAllRandom = false;
    static inline bool _NextPlay = false;
    // Test mode: the single-stage test scene plays stages without the server and the lobby.
    static inline bool _OnlyOneSceneIngame = false;
    // Developer mode (on by default): the replay file is prepared at each board build and the
    // lobby asks for the downloaded world-map layout.
    static inline bool _debugMode = true;
    static inline bool _drawRowColumn = false;
    // The test scene's start items.
    static inline bool _StartItemButterfly = false;
    static inline bool _StartItemFork = false;
    static inline bool _StartItemBomb = false;
    static inline bool _StartItemBalance = false;
    static inline bool _SoundLog = false;
    static inline bool _effectLog = false;
    static inline bool _heightItem = false;
    static inline bool _widthItem = false;
    // The stars a test-mode success shows and records.
    static inline int _clearStart = 3;
    static inline bool _fpsDcolumn = false;
    static inline bool _bundleEditor = false;
    static inline bool _bombLog = false;
    // The test scene loads the packaged stage data file, whatever its source toggles say.
    static inline bool _isLocalMapFile = false;
    static inline bool _missionSpineHide = false;
    static inline bool _hideTutorial = false;
    static inline bool _isSkinEvent = false;

    // Whether this run is an auto-play run (game --autoplay): the only thing that makes
    // IsAutoPlay true.
    static inline bool autoPlayRun = false;

    static bool IsAutoPlay() { return autoPlayRun; }
    static bool IsNextPlay() { return _NextPlay; }
    static void SetNextPlay(bool value) { _NextPlay = value; }
    static void SetAutoSetting(bool mode) {
        _AutoPlay = mode;
        _NextPlay = mode;
    }
    static bool IsOnlyOneSceneIngame() { return _OnlyOneSceneIngame; }
    static bool isDebugMode() { return _debugMode; }
    static bool IsDcolumnRowColumn() { return _drawRowColumn; }
    static bool StartItemButterfly() { return _StartItemButterfly; }
    static bool StartItemFork() { return _StartItemFork; }
    static bool StartItemBomb() { return _StartItemBomb; }
    static bool StartItemBalance() { return _StartItemBalance; }
    static bool IsSoundLog() { return _SoundLog; }
    static int clearStart() { return _clearStart; }
    static bool effectLog() { return _effectLog; }

    // ---- In devtools/DebugManager.cpp ----

    // The player's item counts (PlayerData::GetItemDic); null without a player record.
    static const std::map<std::string, int, std::less<>>* GetLocalData();

    // Per-name use counters; nothing in the game counts. Each Add counts one use of the name
    // (a new record at the end for a name not seen yet); the Get operations give the lists
    // themselves.
    static void AddEffectCount(std::string_view name);
    static void AddSoundCount(std::string_view name);
    static void AddSpineCount(std::string_view name);
    static void AddPrefabCount(std::string_view name);
    static std::vector<EffectCount>& GetEffectCount();
    static std::vector<SoundCount>& GetSoundCount();
    static std::vector<EffectCount>& GetSpineCount();
    static std::vector<PrefabCount>& GetPrefabCount();
    static void ClearCount();

    // Applies saved values "NAME=VALUE;NAME=VALUE": a switch's field name, then 1/0 or
    // true/false for a switch, a number for a number, "x,y,z" for a vector. Nothing changes
    // when any entry is malformed or names no switch; `error` then says which.
    static bool ApplySavedValues(std::string_view text, std::string& error);
    // The field names ApplySavedValues knows, in declaration order.
    static std::vector<std::string_view> SavedValueNames();

    // Back to the creation values (tests, and the end of a run).
    static void Reset();
};
