/*
 * Builds small replay files in memory or in a temporary folder and checks how IngameReplayManager
 * writes, reads, lists and steps through them. One helper makes a piece, another makes three
 * snapshots from such pieces, and the tests turn those into bytes with MakeReplayFile. From there
 * the bytes go either through a file and FileOpen, or straight into ReadReplayFile with damage
 * added. The fixture points the persistent folder at the temporary one before it creates the world
 * and the component under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devtools/IngameReplayManager.h"
#include "engine/io/Folders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

namespace {

// The index counts nine per column, so Piece(4, 4) gets 4 + 4 * 9 = 40 and stands at (2.0, 2.0).
ReplayData Piece(int row, int column, CandyType type = CandyType::CandyType_Color) {
    ReplayData piece;
    piece._name = "Candy";
    piece._candyIndex = row + column * 9;
    piece._candyType = type;
    piece._colorType = 3;
    piece._x = static_cast<float>(row) * 0.5f;
    piece._y = static_cast<float>(column) * 0.5f;
    piece._renderSortOrder = 7;
    piece._row = row;
    piece._column = column;
    piece._ice = 1;
    // Only a bamboo piece carries extra data, which lets a test see that it survives being written
    // and read.
    if (type == CandyType::CandyType_Bamboo) piece._newData = {"3"};
    return piece;
}

// Snapshots at 3.0, 4.5 and 7.25 s; the second adds a bamboo piece.
std::vector<ReplayDataGroup> ThreeSnapshots() {
    std::vector<ReplayDataGroup> snapshots(3);
    // These values have exact float forms, so the tests can compare times with == after a round
    // trip.
    const float times[] = {3.0f, 4.5f, 7.25f};
    for (size_t i = 0; i < 3; ++i) {
        snapshots[i]._replayIndex = static_cast<int>(i);
        snapshots[i]._time = times[i];
        // Piece 1 moves one column per snapshot (0, 1, 2), so no two neighbouring snapshots hold
        // the same board. Piece 2 stays at (4, 4) once it appears.
        snapshots[i]._save.emplace(1, Piece(0, static_cast<int>(i)));
        if (i > 0) snapshots[i]._save.emplace(2, Piece(4, 4, CandyType::CandyType_Bamboo));
    }
    return snapshots;
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Folders::SetPersistent(folder.Path());
        world = std::make_unique<engine::World>();
        // The world's object owns this component. The raw pointer dangles once TearDown has reset
        // the world.
        replay = engine::GameObject::Create("Replay")->AddComponent<IngameReplayManager>();
    }
    void TearDown() override {
        world.reset();
        engine::io::Folders::Reset();
    }
    // Puts raw bytes into the replay folder, creating the folder first because the temporary one
    // starts without it.
    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(IngameReplayManager::ReplayFolder());
        const std::filesystem::path path = IngameReplayManager::ReplayFolder() / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before a test opens the file. Binary mode keeps newline bytes unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    testsupport::TempFolder folder{"replay_test"};
    std::unique_ptr<engine::World> world;
    IngameReplayManager* replay = nullptr;
};

TEST_F(ReplayTest, TimesAndStepsChooseTheSnapshot) {
    WriteFile("a.txt", IngameReplayManager::MakeReplayFile("ruletest", 3, ThreeSnapshots()));
    EXPECT_EQ(IngameReplayManager::GetReplayList(), std::vector<std::string>{"a.txt"});
    ASSERT_TRUE(replay->FileOpen("a.txt"));
    EXPECT_EQ(replay->_localDataID, "ruletest");
    EXPECT_EQ(replay->_stageNum, 3);
    ASSERT_EQ(replay->GetReadData().size(), 3u);
    struct Case {
        float time;
        int index;
    };
    // A time picks the last snapshot at or before it: 6.0 lies between 4.5 and 7.25 and gives 1.
    // Times before the first or after the last snapshot give -1 instead of the nearest end.
    for (const Case c :
         {Case{4.5f, 1}, Case{6.0f, 1}, Case{7.25f, 2}, Case{9.0f, -1}, Case{2.0f, -1}, Case{3.0f, 0}})
        EXPECT_EQ(replay->IndexForTime(c.time), c.index) << c.time;
    EXPECT_FALSE(replay->SelectReplayTime(7.25f)) << "no board to show it on";
    EXPECT_EQ(replay->_playIndex, 0);
    // From 0 the three steps give 1, 2 and again 2, as the last one has nowhere to go.
    for (int step = 0; step < 3; ++step)
        replay->NextReplayIndex(false);
    EXPECT_EQ(replay->_playIndex, 2) << "the steps stay inside the list";
    replay->BackReplayIndex(false);
    replay->BackReplayIndex(false);
    EXPECT_EQ(replay->_playIndex, 0);
    EXPECT_EQ(replay->GetCurTime(), 3.0f) << "the first snapshot answers its own time";
    replay->BackReplayIndex(false);
    EXPECT_EQ(replay->_playIndex, 0);
    replay->NextReplayIndex(false);
    EXPECT_EQ(replay->GetCurTime(), 4.5f);

    // The bamboo level comes back as one extras entry; a second read gives the same snapshots.
    const ReplayData& bamboo = replay->GetReadData()[1]._save.at(2);
    EXPECT_EQ(bamboo._newData, std::vector<std::string>{"3"});
    // A copy is needed because the second FileOpen fills the manager's list again.
    const std::vector<ReplayDataGroup> first = replay->GetReadData();
    ASSERT_TRUE(replay->FileOpen("a.txt"));
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(replay->GetReadData()[i].GetByteData(), first[i].GetByteData());
}

TEST_F(ReplayTest, OnlyListedNamesOpenAndAMissingFileClearsTheLists) {
    WriteFile("a.txt", IngameReplayManager::MakeReplayFile("x", 1, ThreeSnapshots()));
    ASSERT_TRUE(replay->FileOpen("a.txt"));
    // The first name ends in that of an existing file, yet the path in front of it makes it
    // unlisted. It is also the call that empties the loaded list; the later names show that it
    // stays empty.
    for (const char* name : {"../a.txt", "missing.txt", "/etc/passwd", ""}) {
        EXPECT_FALSE(replay->FileOpen(name)) << name;
        EXPECT_TRUE(replay->GetReadData().empty());
    }
    EXPECT_FALSE(replay->OpenPath(folder.Path() / "nothing"));
    // Letters, digits, the underscore and the hyphen stay, while dots, slashes and spaces are
    // dropped.
    EXPECT_EQ(IngameReplayManager::PlainPart("../ab c_1-2/"), "abc_1-2");
}

// A file cut anywhere, or with a length or count larger than what is left, keeps the complete
// snapshots before the damage.
TEST_F(ReplayTest, DamagedFilesKeepTheCompleteSnapshots) {
    const std::vector<ReplayDataGroup> snapshots = ThreeSnapshots();
    const std::string whole = IngameReplayManager::MakeReplayFile("ruletest", 3, snapshots);
    // A file without snapshots is just the header, so its size is the offset at which the first
    // record starts.
    const std::string head = IngameReplayManager::MakeReplayFile("ruletest", 3, {});
    size_t ends[3];
    size_t at = head.size();
    for (size_t i = 0; i < 3; ++i) {
        // A record is a four-byte length followed by the snapshot's bytes. ends[i] is the offset
        // just past record i.
        at += 4 + snapshots[i].GetByteData().size();
        ends[i] = at;
    }
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const IngameReplayManager::ReplayFile file =
            IngameReplayManager::ReadReplayFile(whole.substr(0, cut));
        size_t complete = 0;
        // Counts the records that lie wholly before the cut. A cut one byte short of ends[1]
        // leaves one.
        while (complete < 3 && ends[complete] <= cut)
            ++complete;
        ASSERT_EQ(file.snapshots.size(), complete) << cut;
        // A cut right after the header or a record looks like a shorter whole file, so only there
        // is the result complete. Any other cut leaves a partial header or record.
        EXPECT_EQ(file.complete, cut == head.size() || (complete > 0 && cut == ends[complete - 1])) << cut;
    }
    // An oversized record length, and an oversized entry count inside the second record.
    std::string longLength = whole;
    // Setting the first and the last byte of the second record's length makes it huge in either
    // byte order.
    longLength[ends[0]] = '\x7f';
    longLength[ends[0] + 3] = '\x7f';
    EXPECT_EQ(IngameReplayManager::ReadReplayFile(longLength).snapshots.size(), 1u);
    std::string manyEntries = whole;
    // Steps over the record's length (4) and the 8 bytes ahead of the count to reach the count's
    // fourth byte.
    manyEntries[ends[0] + 4 + 8 + 3] = '\x40';
    const IngameReplayManager::ReplayFile file = IngameReplayManager::ReadReplayFile(manyEntries);
    // The third record is intact but is lost too, since reading stops at the damaged one.
    EXPECT_EQ(file.snapshots.size(), 1u);
    EXPECT_FALSE(file.complete);
}

TEST_F(ReplayTest, TheWriterSkipsSnapshotsThatAddNothingNew) {
    replay->FileInit();
    const std::filesystem::path path = replay->_strLogPaht;
    EXPECT_EQ(path.parent_path(), IngameReplayManager::ReplayFolder());
    std::vector<ReplayDataGroup> snapshots = ThreeSnapshots();
    EXPECT_TRUE(replay->FileWrite(snapshots[0], "ruletest", 2));
    EXPECT_FALSE(replay->FileWrite(snapshots[0], "ruletest", 2)) << "the same again";
    // Every piece of the last written snapshot is unchanged here and only key 9 is new, which is
    // not enough for a new record.
    ReplayDataGroup more = snapshots[0];
    more._save.emplace(9, Piece(8, 8));
    EXPECT_FALSE(replay->FileWrite(more, "ruletest", 2)) << "only pieces added";
    // This one also gains a piece, but piece 1 has moved from column 0 to column 1, so it is
    // written.
    EXPECT_TRUE(replay->FileWrite(snapshots[1], "ruletest", 2));
    // The manager is still alive here, so FileWrite must have put its bytes on disk by the time it
    // returns.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const IngameReplayManager::ReplayFile file = IngameReplayManager::ReadReplayFile(bytes);
    EXPECT_TRUE(file.complete);
    EXPECT_EQ(file.userId, "ruletest");
    EXPECT_EQ(file.stageNum, 2);
    ASSERT_EQ(file.snapshots.size(), 2u);
    EXPECT_EQ(file.snapshots[0]._replayIndex, 0);
    EXPECT_EQ(file.snapshots[1]._replayIndex, 1);
}

}  // namespace
