/*
 * Records snapshots of a board to a file and plays such files back by moving, making and
 * destroying pieces until the board matches a chosen snapshot. Recording starts in Update, which
 * watches for changes and passes CaptureBoard's result to FileWrite; FileInit must have set the
 * path first. Playback starts in FileOpen or OpenPath, which fill _lstReadData; DelayedStart then
 * starts the stage, and from there _playIndex selects the snapshot that ShowCurrent hands to
 * UpdateReplay. Pieces are matched between board and snapshot by their replay index, the key of
 * the snapshot's _save map.
 */
#include "devtools/IngameReplayManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "board/IngameMidNode.h"
#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/StageRunner.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "ingame_ui/IngameFrontNode.h"
#include "pieces/Candy.h"
#include "pieces/FakeCandy.h"
#include "pieces/PieceFactory.h"

// Seconds DelayedStart lets pass between the start button showing and its call to OnClickStart.
constexpr float kReplayStartDelay = 2.0f;

namespace {

// Gives nullopt when the file cannot be opened, which keeps that case apart from an empty file:
// that one yields an empty string, and ReadReplayFile then marks it incomplete.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Smallest accepted file: an empty id gives 2 + 4 = 6 bytes and no snapshots. An early return
// leaves the id empty and the stage number 0.
IngameReplayManager::ReplayFile IngameReplayManager::ReadReplayFile(std::string_view bytes) {
    ReplayFile file;
    DataReader reader = DataReader::Over(bytes);
    if (reader.Remaining() < 2) {
        file.complete = false;
        return file;
    }
    int16_t idLength = reader.ReadShort();
    // A negative length cast to size_t would become huge, so it is read as an empty id and parsing
    // goes on.
    if (idLength < 0) idLength = 0;
    // The order of the two tests matters: the first rules out an id longer than the rest, without
    // which the unsigned subtraction would wrap. With id length 2 and 5 bytes left, 5 - 2 = 3 is
    // too short for the stage number, so the file is incomplete.
    if (static_cast<size_t>(idLength) > reader.Remaining() ||
        reader.Remaining() - static_cast<size_t>(idLength) < 4) {
        file.complete = false;
        return file;
    }
    file.userId = std::string(reader.ReadBytesView(static_cast<size_t>(idLength)));
    file.stageNum = reader.ReadInt();
    // Each pass consumes at least the 4 length bytes or breaks, so the loop ends even on records
    // of length 0.
    while (reader.Remaining() > 0) {
        if (reader.Remaining() < 4) {
            file.complete = false;
            break;
        }
        const int32_t length = reader.ReadInt();
        if (length < 0 || static_cast<size_t>(length) > reader.Remaining()) {
            file.complete = false;
            break;
        }
        ReplayDataGroup snapshot;
        // The reader has already moved past the whole record by its stored length, so the next
        // record's start does not depend on how much of these bytes FromBytesData uses.
        if (!snapshot.FromBytesData(reader.ReadBytesView(static_cast<size_t>(length)))) {
            file.complete = false;
            break;
        }
        file.snapshots.push_back(std::move(snapshot));
    }
    return file;
}

// The length prefix must be the exact byte count, since ReadReplayFile finds the next record by it
// alone. FileWrite and MakeReplayFile both go through here, which keeps their records alike.
void IngameReplayManager::AppendSnapshot(DataReader& writer, const ReplayDataGroup& snapshot) {
    const std::string bytes = snapshot.GetByteData();
    writer.WriteInt(static_cast<int32_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

std::string IngameReplayManager::MakeReplayFile(std::string_view userId, int stageNum,
                                                const std::vector<ReplayDataGroup>& snapshots) {
    DataReader writer;
    writer.WriteString(userId);
    writer.WriteInt(stageNum);
    for (const ReplayDataGroup& snapshot : snapshots)
        AppendSnapshot(writer, snapshot);
    return writer.TakeBuffer();
}

std::filesystem::path IngameReplayManager::ReplayFolder() {
    return engine::io::Folders::PersistentPath() / "Replay";
}

std::vector<std::string> IngameReplayManager::GetReplayList() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a folder that cannot be opened gives an end iterator instead of
    // an exception, so the list comes out empty.
    for (const auto& entry : std::filesystem::directory_iterator(ReplayFolder(), error))
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting makes the list the same from call to call.
    std::sort(names.begin(), names.end());
    return names;
}

// For example "a/b c-1" becomes "abc-1". The result may be empty, and FileInit accepts that.
std::string IngameReplayManager::PlainPart(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') out += c;
    return out;
}

// Drops the replay lists and positions but keeps the user id, stage number, log path and the
// recording and playing flags. Clearing _backData also means the next FileWrite has nothing to
// compare with and writes.
void IngameReplayManager::Reset() {
    _writeReplayIndex = 0;
    _playIndex = 0;
    _lstReplayCandy.clear();
    _lstReadData.clear();
    _generateDataVec.clear();
    _backData = {};
    _replayStarted = false;
}

void IngameReplayManager::Take(ReplayFile file) {
    _localDataID = std::move(file.userId);
    _stageNum = file.stageNum;
    _lstReadData = std::move(file.snapshots);
    if (!file.complete)
        engine::Log::Warning("replay: the file ends inside a record or holds a damaged one; ",
                             _lstReadData.size(), " complete snapshots kept");
}

// The reset comes before the name check, so a refused name still leaves no earlier replay loaded.
// Listed names are bare file names, so a name with a folder part matches none of them.
bool IngameReplayManager::FileOpen(const std::string& name) {
    Reset();
    const std::vector<std::string> listed = GetReplayList();
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
        engine::Log::Warning("replay: '", name, "' is not a file of the replay folder");
        return false;
    }
    return OpenPath(ReplayFolder() / name);
}

// Without a panel the file is only loaded: the result is still true, but no stage is started.
bool IngameReplayManager::OpenPath(const std::filesystem::path& path) {
    Reset();
    const std::optional<std::string> bytes = ReadWhole(path);
    if (!bytes) {
        engine::Log::Warning("replay: cannot read ", path.string());
        return false;
    }
    Take(ReadReplayFile(*bytes));
    // The test panel loads the file's map and starts the stage once its file is in.
    if (IngameOnlyOneScene* panel = IngameOnlyOneScene::Current()) {
        // Both labels are filled before OnClickUserID so that it runs with the file's values in
        // place.
        panel->SetStageNumber(_stageNum);
        if (engine::ui::Label* id = panel->userIdLabel()) id->SetText(_localDataID);
        panel->OnClickUserID();
        StartCoroutine(DelayedStart());
    }
    return true;
}

// Runs across many frames, during which the panel can disappear; it is therefore kept as a Ref and
// asked for again after each wait instead of using the raw pointer.
engine::Routine IngameReplayManager::DelayedStart() {
    IngameOnlyOneScene* panel = IngameOnlyOneScene::Current();
    const engine::Ref<IngameOnlyOneScene> held(panel);
    while (held.get() && !held.get()->IsShowBtnStart())
        co_await engine::WaitFrame{};
    if (!held.get()) co_return;
    co_await engine::WaitSeconds{kReplayStartDelay};
    // The generation records must be ready before OnClickStart, because the phase it sets up can
    // ask for them through GetGenerateCandyData. A file without snapshots leaves the list empty.
    _generateDataVec.clear();
    if (!_lstReadData.empty()) {
        for (const auto& [key, piece] : _lstReadData.front()._save) {
            GenerateCandyData entry;
            entry.candyType = piece._candyType;
            entry.colorType = static_cast<ColorType>(piece._colorType);
            entry.row = piece._row;
            entry.column = piece._column;
            entry.iceCount = piece._ice;
            entry.lstNewData = piece._newData;
            _generateDataVec.push_back(std::move(entry));
        }
    }
    if (IngameOnlyOneScene* start = held.get()) start->OnClickStart();
    IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>();
    IngameFrontNode* hud = scene ? scene->GetFrontNode() : nullptr;
    // The front node stays hidden until the phase exists, and is shown again just before the
    // replay counts as started.
    if (hud) hud->gameObject()->SetActive(false);
    for (;;) {
        const StageManager* manager = StageManager::PeekInstance();
        if (manager && manager->GetCurPhaseState()) break;
        co_await engine::WaitFrame{};
    }
    if (hud) hud->gameObject()->SetActive(true);
    _replayStarted = true;
    if (IngameOnlyOneScene* range = held.get()) range->StartReplayState();
}

// Works in three passes: update the pieces the snapshot knows, make those it has and the board
// lacks, then destroy the rest. With pieces 1, 2, 3 on the board and 2, 3, 4 in the snapshot, 2
// and 3 are updated, 4 is made and 1 is destroyed. Without a current phase nothing happens.
void IngameReplayManager::UpdateReplay(const ReplayDataGroup& snapshot) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    std::vector<engine::Ref<Candy>> pieces;
    for (int column = 0; column < phase->GetCandyColumnCount(); ++column)
        for (int row = 0; row < phase->GetCandyRowCount(); ++row)
            if (Candy* candy = phase->GetCandy(row, column)) pieces.emplace_back(candy);
    // Pieces made by earlier calls are not entered into the phase's grid here, so the scan above
    // may miss them. Left out, they would be made a second time under the same key.
    for (const engine::Ref<Candy>& made : _lstReplayCandy)
        if (made.get() && std::find(pieces.begin(), pieces.end(), made) == pieces.end())
            pieces.push_back(made);

    std::vector<int> noted;
    std::vector<engine::Ref<Candy>> aside;
    for (const engine::Ref<Candy>& ref : pieces) {
        Candy* candy = ref.get();
        if (!candy) continue;
        const auto entry = snapshot._save.find(candy->GetReplayInde());
        if (entry == snapshot._save.end()) {
            aside.push_back(ref);
            continue;
        }
        entry->second.OutputData(*candy);
        noted.push_back(entry->first);
        // The target for added ice is capped at 2: a piece with 1 and a recorded 3 gets min(3, 2)
        // - 1 = 1 more.
        if (candy->GetIceCount() < entry->second._ice)
            candy->IncreaseIce(std::min(entry->second._ice, 2) - candy->GetIceCount());
        else if (candy->GetIceCount() > entry->second._ice)
            candy->ReduceIce(true);
    }
    IngameMidNode* node = phase->GetIngameMidNode();
    engine::GameObject* container = node ? node->GetCandyContainer() : nullptr;
    for (const auto& [key, piece] : snapshot._save) {
        if (std::find(noted.begin(), noted.end(), key) != noted.end()) continue;
        // When no piece can be had for the type, the entry is skipped and its key stays unmatched,
        // so the next call tries again.
        Candy* candy = PieceFactory::TakeCandy(piece._candyType);
        if (!candy) continue;
        engine::GameObject* object = candy->gameObject();
        object->SetActive(false);
        object->SetActive(true);
        candy->SetPhaseStateIndex(phase->GetIndex());
        if (container) object->SetParent(container, true);
        GenerateCandyData entry;
        entry.candyType = piece._candyType;
        entry.colorType = static_cast<ColorType>(piece._colorType);
        entry.row = piece._row;
        entry.column = piece._column;
        entry.iceCount = piece._ice;
        entry.lstNewData = piece._newData;
        candy->SetCandyData(entry);
        candy->SetRow(piece._row);
        candy->SetColumn(piece._column);
        candy->SetIndex(piece._candyIndex);
        // The key ties the new piece to its snapshot entry; without it the next UpdateReplay would
        // not recognise the piece and would destroy it.
        candy->SetReplayIndex(key);
        // Applied last so that the recorded state wins over whatever the setters before it have
        // set.
        piece.OutputData(*candy);
        _lstReplayCandy.emplace_back(candy);
    }
    for (const engine::Ref<Candy>& ref : aside) {
        Candy* candy = ref.get();
        if (!candy) continue;
        // The entry leaves the list while its object still exists. ref points into aside, not into
        // the list being erased from, so it stays valid during the erase.
        std::erase(_lstReplayCandy, ref);
        engine::DestroyImmediate(candy->gameObject());
    }
}

void IngameReplayManager::ShowCurrent() {
    if (_playIndex >= 0 && _playIndex < static_cast<int>(_lstReadData.size()))
        UpdateReplay(_lstReadData[static_cast<size_t>(_playIndex)]);
}

// The first piece under an index wins and later ones are ignored. Null entries are allowed, as
// CaptureBoard passes one for each cell without a piece.
ReplayDataGroup& IngameReplayManager::InputCandysData(ReplayDataGroup& snapshot,
                                                      const std::vector<const Candy*>& candys) {
    for (const Candy* candy : candys) {
        if (!candy || snapshot._save.contains(candy->GetReplayInde())) continue;
        ReplayData piece;
        piece.InputData(*candy);
        snapshot._save.emplace(candy->GetReplayInde(), std::move(piece));
    }
    return snapshot;
}

ReplayDataGroup& IngameReplayManager::InputFakeCandys(ReplayDataGroup& snapshot,
                                                      const std::vector<engine::Ref<FakeCandy>>& fakes) {
    std::vector<const Candy*> carried;
    for (const engine::Ref<FakeCandy>& fake : fakes)
        if (const FakeCandy* copy = fake.get())
            if (const Candy* candy = copy->GetCandy()) carried.push_back(candy);
    return InputCandysData(snapshot, carried);
}

// Counts by the same condition InputFakeCandys uses, so a copy that carries no piece neither
// triggers a recording nor adds to one.
int IngameReplayManager::FlyingPieceCount() {
    const StageManager* manager = StageManager::PeekInstance();
    if (!manager) return 0;
    int flying = 0;
    for (const engine::Ref<FakeCandy>& fake : manager->GetFakeCandys())
        if (const FakeCandy* copy = fake.get(); copy && copy->GetCandy()) ++flying;
    return flying;
}

// Grid pieces go in before carried ones, so a piece found in both places is recorded once. Without
// a current phase the snapshot is empty.
ReplayDataGroup IngameReplayManager::CaptureBoard() {
    ReplayDataGroup snapshot;
    const StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return snapshot;
    std::vector<const Candy*> pieces;
    for (int column = 0; column < phase->GetCandyColumnCount(); ++column)
        for (int row = 0; row < phase->GetCandyRowCount(); ++row)
            pieces.push_back(phase->GetCandy(row, column));
    InputCandysData(snapshot, pieces);
    return InputFakeCandys(snapshot, manager->GetFakeCandys());
}

// Relies on ascending times. With times 1.0, 2.5 and 4.0, time 3.0 stops at 4.0 and gives index 1,
// 4.0 matches exactly and gives 2, and 5.0 gives -1. Of several equal times the last is chosen.
int IngameReplayManager::IndexForTime(float time) const {
    if (_lstReadData.size() < 2) return -1;
    int chosen = -1;
    for (size_t i = 0; i < _lstReadData.size(); ++i) {
        const float at = _lstReadData[i]._time;
        if (at == time) chosen = static_cast<int>(i);
        if (at > time) {
            chosen = static_cast<int>(i) - 1;
            break;
        }
    }
    return chosen;
}

bool IngameReplayManager::SelectReplayTime(float time) {
    const StageManager* manager = StageManager::PeekInstance();
    // Checked before the index changes: without a phase UpdateReplay would show nothing, and
    // _playIndex would no longer fit the board. A false result leaves the index as it was.
    if (!manager || !manager->GetCurPhaseState()) return false;
    const int index = IndexForTime(time);
    if (index < 0) return false;
    _playIndex = index;
    ShowCurrent();
    return true;
}

// At the last snapshot the index stays put: with 3 snapshots and index 2, 2 + 1 >= 3 returns. With
// show false the index moves but the board does not.
void IngameReplayManager::NextReplayIndex(bool show) {
    if (_playIndex + 1 >= static_cast<int>(_lstReadData.size())) return;
    ++_playIndex;
    if (show) ShowCurrent();
}

void IngameReplayManager::BackReplayIndex(bool show) {
    // The upper test matters when the index lies beyond the list, for example after the list was
    // emptied.
    if (_playIndex - 1 < 0 || _playIndex - 1 >= static_cast<int>(_lstReadData.size())) return;
    --_playIndex;
    if (show) ShowCurrent();
}

float IngameReplayManager::GetCurTime() const {
    // The first snapshot answers its own time too, so stepping back to it shows it.
    if (_playIndex < 0 || _playIndex >= static_cast<int>(_lstReadData.size())) return 0.0f;
    return _lstReadData[static_cast<size_t>(_playIndex)]._time;
}

// A missing panel or label leaves its text empty, and the name is still built, as "log _ " plus
// the stamp.
void IngameReplayManager::FileInit() {
    std::string userId;
    std::string stage;
    if (engine::GameObject* panel = engine::World::Current().FindObject("PanelOnlyOneScene")) {
        if (engine::GameObject* id = panel->Find("lblUserID"))
            if (auto* label = id->GetComponent<engine::ui::Label>()) userId = label->text();
        if (engine::GameObject* number = panel->Find("lblStageNum"))
            if (auto* label = number->GetComponent<engine::ui::Label>()) stage = label->text();
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    // tm_mon counts from 0, hence the + 1. The stamp goes down to the second, so two calls within
    // one second with the same labels yield the same path and append to one file.
    std::snprintf(stamp, sizeof stamp, "%02d월 %02d일 %02d시 %02d분 %02d초", local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    const std::string name = "log " + PlainPart(userId) + "_" + PlainPart(stage) + " " + stamp + ".txt";
    // The folder is made by the first snapshot written, so a run that records nothing leaves
    // no empty folder behind.
    _strLogPaht = (ReplayFolder() / name).string();
    _writeReplayIndex = 0;
    _backData = {};
    engine::Log::Debug("cLog.Init() *******************************************");
}

bool IngameReplayManager::FileWrite(ReplayDataGroup snapshot, std::string_view userId, int stageNum) {
    // An empty last snapshot skips the comparison, so the first one after FileInit is always let
    // through, and so is any that follows an empty board.
    if (!_backData._save.empty() && _backData.Compare(snapshot)) return false;
    snapshot._time = engine::World::Current().realtimeSinceStartup();
    snapshot._replayIndex = _writeReplayIndex;
    _backData = snapshot;
    std::error_code error;
    // The error is not examined here; a folder that could not be made shows up as the failed open
    // below.
    std::filesystem::create_directories(std::filesystem::path(_strLogPaht).parent_path(), error);
    // Must be asked before the stream opens, since opening for append creates the file and the
    // user id and stage number would then never be written.
    const bool fresh = !std::filesystem::exists(_strLogPaht, error);
    std::ofstream out(_strLogPaht, std::ios::binary | std::ios::app);
    if (!out) {
        engine::Log::Warning("replay: cannot write ", _strLogPaht);
        return false;
    }
    DataReader writer;
    if (fresh) {
        writer.WriteString(userId);
        writer.WriteInt(stageNum);
    }
    AppendSnapshot(writer, snapshot);
    const std::string bytes = writer.TakeBuffer();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++_writeReplayIndex;
    return static_cast<bool>(out);
}

void IngameReplayManager::Update() {
    // Recording: each time the board turns idle, and each time a piece takes off on a flying copy
    // or lands, the board's pieces and those in the air go to the writer.
    if (!_replaySaveingState || _replayPlaying) {
        // Forgetting the last state while recording is off makes a board that is already idle
        // count as newly idle when recording starts, so its first state is written at once.
        _wasIdle = false;
        _wasFlying = 0;
        return;
    }
    StageManager* manager = StageManager::PeekInstance();
    const bool idle = manager && manager->GetCurPhaseState() && StageRunner::IsBoardIdle(false);
    const int flying = manager && manager->GetCurPhaseState() ? FlyingPieceCount() : 0;
    // Reacts to changes, not to states: a board that stays idle is handed over once, and a flying
    // count going 0, 1, 2, 1 triggers three times. Both causes in one frame lead to a single
    // write.
    if ((idle && !_wasIdle) || flying != _wasFlying) {
        std::string userId;
        if (const IngameOnlyOneScene* panel = IngameOnlyOneScene::Current())
            if (const engine::ui::Label* id = panel->userIdLabel()) userId = id->text();
        // The sequence number is stored plus one: sequence 11 is written as stage 12, the form
        // OpenPath later hands to SetStageNumber.
        FileWrite(CaptureBoard(), userId, manager->GetSavedSendSequenceNum() + 1);
    }
    _wasIdle = idle;
    _wasFlying = flying;
}
