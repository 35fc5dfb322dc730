/*
 * Runs the tool's dump command through RunTool on files it cannot read and on requests it cannot
 * meet, then checks exit code and error text. The damaged inputs come from one good packaged file,
 * cut or altered in memory, or from records encoded here with the packaged cipher. Each run gets a
 * temporary folder, so the packaged file itself is only read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "core/DataReader.h"
#include "core/StageDataManager.h"

namespace {

using namespace tool_test;
using ::testing::HasSubstr;
using ::testing::Not;

// Sixteen characters, so it passes the length check that stops "TOOSHORT" and fails only at
// decryption.
constexpr const char* kWrongKey = "WRONGKEYWRONGKEY";

struct DamagedFile {
    const char* what;
    std::string bytes;
    std::vector<std::string> flags;
    std::string says;
};

TEST(DumpFile, ADamagedFileExitsWithOneWithAClearMessageAndNeverShowsTheKey) {
    TempFolder folder;
    const Cipher cipher = PackagedCipher();
    const std::string good = ReadText(PackagedStageFile());
    // The cut case takes size() - 64; on a shorter file that would wrap around and substr would
    // return the file uncut.
    ASSERT_GT(good.size(), 100u);

    std::string flipped = good;
    // XOR with one set bit changes the byte whatever its value, so the copy surely differs from
    // the good file.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    // Records that decode but do not hold together: a stage whose body runs past the end.
    DataReader records;
    StageDataManager::WriteVersionRecord(records, 6);
    records.WriteByte(static_cast<int>(StageDataManager::DataType::DATATYPE_STAGE));
    records.WriteInt(101);
    // The record announces 5000 bytes of body, far more than follow.
    records.WriteInt(5000);
    records.WriteBytes("short");
    // Encoded with the right cipher, so the file passes decoding and decryption and fails only
    // when its records are walked.
    const std::string broken =
        StageDataManager::EncodeFile(records.GetBuffer(), 6, cipher.key, cipher.iv).value();

    const std::vector<DamagedFile> cases{
        {"a flipped byte", flipped, {}, "does not decode"},
        {"a cut file", good.substr(0, good.size() - 64), {}, "does not decode"},
        {"only the header", good.substr(0, 6), {}, "does not decode"},
        {"a wrong key", good, {"--key", kWrongKey}, "does not decrypt"},
        {"records that do not hold together", broken, {}, "has a body of 5000 bytes"},
        {"a key that is not 16 bytes", good, {"--key", "TOOSHORT"}, "not 16 bytes"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = folder / "damaged.kwp";
        folder.Write({{"damaged.kwp", c.bytes}});
        std::vector<std::string> arguments{"dump", file.string()};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const ToolRun run = RunTool(arguments, folder);
        EXPECT_EQ(run.exitCode, 1);
        // Nothing may reach standard output before the failure is found, or a caller could take
        // half a dump for a result.
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_THAT(run.err, HasSubstr("stagetool: "));
        EXPECT_THAT(run.err, HasSubstr(c.says));
        // Both streams are searched for the real key and IV as well as the keys given as
        // arguments.
        for (const std::string& secret :
             {cipher.key, cipher.iv, std::string(kWrongKey), std::string("TOOSHORT")}) {
            EXPECT_THAT(run.out + run.err, Not(HasSubstr(secret)));
        }
    }
}

// Chapter 1 ends at stage 115, so 116 is a well-formed number that no stage has. Both failures
// exit with 1, unlike a malformed command line, which exits with 2.
TEST(DumpFile, AStageThatIsNotInTheFileOrAFileThatIsMissingExitsWithOne) {
    TempFolder folder;
    const ToolRun missingStage = RunTool({"dump", PackagedStageFile().string(), "--stage", "116"}, folder);
    EXPECT_EQ(missingStage.exitCode, 1);
    EXPECT_THAT(missingStage.err, HasSubstr("stage 116 is not in the file"));
    const ToolRun missingFile = RunTool({"dump", (folder / "none.kwp").string()}, folder);
    EXPECT_EQ(missingFile.exitCode, 1);
    EXPECT_THAT(missingFile.err, HasSubstr("none.kwp: cannot be read"));
}

}  // namespace
