#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/GenerateCandyData.h"
#include "core/cSingletonDestroyObject.h"
#include "devtools/ReplayDataGroup.h"
#include "engine/scene/Routine.h"

class Candy;
class FakeCandy;

// The board-snapshot replay tool of the single-stage test scene. A replay file holds the user id
// (int16 length, UTF-8), the stage's order number (int32) and then snapshots, each as its int32
// byte length and its bytes (ReplayDataGroup). Files live in "Replay" under the data folder;
// the panel lists only those, other files come as command-line paths. The reader checks every
// length and count against the bytes left and stops at the first bad or short record, keeping
// the complete snapshots before it.
class IngameReplayManager : public cSingletonDestroyObject<IngameReplayManager> {
public:
    // What a replay file holds.
    struct ReplayFile {
        std::string userId;
        int stageNum = 0;
        std::vector<ReplayDataGroup> snapshots;
        // False when the file ended inside a record or a record was damaged.
        bool complete = true;
    };
    static ReplayFile ReadReplayFile(std::string_view bytes);
    // The file of a user id, stage number and snapshots, as FileWrite builds it.
    static std::string MakeReplayFile(std::string_view userId, int stageNum,
                                      const std::vector<ReplayDataGroup>& snapshots);

    std::string _strLogPaht = "log.txt";
    std::string _strfolderPath = "Replay";
    int _writeReplayIndex = 0;
    std::string _localDataID;
    int _stageNum = 0;
    bool _replayPlaying = false;
    bool _replaySaveingState = false;
    int _playIndex = 0;
    std::vector<engine::Ref<Candy>> _lstReplayCandy;
    std::vector<ReplayDataGroup> _lstReadData;
    ReplayDataGroup _backData;
    std::vector<GenerateCandyData> _generateDataVec;

    // The replay folder under the data folder.
    static std::filesystem::path ReplayFolder();
    // The plain file names of the replay folder, sorted; empty without the folder.
    static std::vector<std::string> GetReplayList();
    // A user id or stage text cut to the characters a file name may hold (letters, digits, '_',
    // '-'; others dropped).
    static std::string PlainPart(std::string_view text);

    // Opens a file of the replay folder by its listed name; false (the lists cleared) when the
    // name is not listed or the file cannot be read. With the test panel in the scene its labels
    // take the file's stage number and user id, it loads that map, and once its start button
    // shows the stage starts with the first snapshot's pieces (DelayedStart).
    bool FileOpen(const std::string& name);
    // Opens a file by its path (the command line's), then as FileOpen; false when it cannot be
    // read.
    bool OpenPath(const std::filesystem::path& path);
    // Whether the delayed start has built the replayed board and handed the range to the panel.
    bool replayStarted() const { return _replayStarted; }
    // The snapshot for a time: the last whose time is t or less, -1 for none (fewer than two
    // snapshots, a time before the first, or past the last without equalling a snapshot's time).
    int IndexForTime(float time) const;
    // Makes the snapshot for a time current and shows it; false when none is chosen (or no
    // board is up).
    bool SelectReplayTime(float time);
    // Puts the current phase's pieces where the snapshot has them: pieces it holds move to its
    // position and drawing order and take its ice, missing ones are made from the pool in their
    // recorded cell, and pieces it does not hold are destroyed (their cells then count as empty).
    void UpdateReplay(const ReplayDataGroup& snapshot);
    // The first snapshot as generation records: a phase being set up while a replay plays takes
    // these instead of its own fixed generation data.
    const std::vector<GenerateCandyData>& GetGenerateCandyData() const { return _generateDataVec; }
    // One snapshot forward or back, when the new index is inside the list; with show, it is
    // shown.
    void NextReplayIndex(bool show);
    void BackReplayIndex(bool show);
    // The time of the current snapshot (0 outside the list).
    float GetCurTime() const;
    const std::vector<ReplayDataGroup>& GetReadData() const { return _lstReadData; }
    bool IsReplayPlaying() const { return _replayPlaying; }
    void SetReplayPlaying(bool playing) { _replayPlaying = playing; }
    void SetSaveingReplayState(bool saving) { _replaySaveingState = saving; }
    bool IsSaveingReplayState() const { return _replaySaveingState; }

    // While recording (the panel's "CheckboxReplay", --replay-save), hands the board to the
    // writer each time it turns idle and each time the number of pieces in the air on flying
    // copies changes (a take-off or a landing).
    void Update() override;
    // The path of the file the writer appends to.
    const std::string& logPath() const { return _strLogPaht; }

    // Prepares the file the writer appends to: "log {id}_{stage} MM월 DD일 HH시 mm분 ss초.txt" in
    // the replay folder (made by the first write), from the test panel's labels.
    void FileInit();
    // Appends a snapshot unless it equals the last one written (or only adds pieces to it): its
    // time from the world clock, its running number; a new file starts with the user id and the
    // stage number. False when nothing was written.
    bool FileWrite(ReplayDataGroup snapshot, std::string_view userId, int stageNum);

    // The snapshot of the board's pieces and of the pieces flying copies carry now (what the
    // writer records).
    static ReplayDataGroup CaptureBoard();
    // Adds each piece under its replay index, unless that index is already in the snapshot.
    static ReplayDataGroup& InputCandysData(ReplayDataGroup& snapshot,
                                            const std::vector<const Candy*>& candys);
    // The same for the piece each flying copy carries (copies without one add nothing).
    static ReplayDataGroup& InputFakeCandys(ReplayDataGroup& snapshot,
                                            const std::vector<engine::Ref<FakeCandy>>& fakes);
    // The pieces in the air on flying copies now.
    static int FlyingPieceCount();

private:
    engine::Routine DelayedStart();
    void ShowCurrent();
    static void AppendSnapshot(DataReader& writer, const ReplayDataGroup& snapshot);
    void Reset();
    void Take(ReplayFile file);
    bool _replayStarted = false;
    bool _wasIdle = false;
    int _wasFlying = 0;
};
