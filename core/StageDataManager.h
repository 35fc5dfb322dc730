#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataReader.h"
#include "core/StageArrData.h"
#include "core/cSingletonObject.h"
#include "engine/io/KeptFile.h"

class StageData;

// Format versions of the stage data file and of its stage records.
enum class VersionList : int {
    cVersion0002 = 2,
    cVersion0003 = 3,
    cVersion0004 = 4,
    cVersion0005 = 5,
    cVersion0006 = 6,
};

// Loads the stage data file, keeps the stage list and answers the stage arithmetic.
//
// The file: "QX" and the format version as 4 ASCII digits (6 bytes; a header without "QX" reads
// as version 0), then a zlib stream of AES-128-CBC ciphertext (PKCS#7; key and IV are the
// settings "stageKey" and "stageIv", 16 bytes each). The plain bytes are records, each opened by
// a tag byte (DataType). A load either takes the whole file or changes nothing: stages, texts,
// tuning tables and version are read into fresh holders and committed only once every record
// has been read.
//
// Stage number = chapter × 100 + n (n from 1 to 15); stage index = the place in the list.
class StageDataManager : public cSingletonObject<StageDataManager> {
public:
    enum class DataType : int {
        DATATYPE_TEXT = 0,
        DATATYPE_STAGE = 1,
        DATATYPE_PARTICLE = 2,
        DATATYPE_VARIABLE = 3,
        DATATYPE_VERSION = 4,
        DATATYPES = 5,
    };

    static constexpr std::string_view cStageFileName = "stage.kwp";
    static constexpr std::string_view cStageDirName = "MapFile";
    static constexpr int DATA_CROP_COUNT = 6;
    static constexpr int VERSER_COUNT = 4;
    static constexpr int cStagesPerChapter = 15;
    // Stages numbered above this are event stages.
    static constexpr int cLastNormalStageNum = 99999;
    static constexpr int cMaxStarPerChapter = 45;

    StageDataManager();
    ~StageDataManager() override;

    // A decoded container: the format version of its header and the plain record bytes.
    struct DecodedFile {
        std::string plain;
        int version = 0;
        bool ok = false;
        std::string error;
    };

    // Loading and saving.
    // Reads the device copy (persistent folder / "MapFile" / "stage.kwp", a kept file: one that
    // does not decode is kept aside and its last good copy read), else the packaged copy, and
    // calls the callback once, at once, with the bytes (none and 0 when neither exists).
    void LoadStageDataFromLocal(const std::function<void(const StageArrData&)>& callback);
    // Decodes a whole file and takes it. False (logged, nothing changed) when the file is too
    // short, does not inflate whole, does not decrypt, or its records are damaged.
    bool LoadStageData(const StageArrData& data);
    // The record loop over plain record bytes (from the reader's position), with the same
    // all-or-nothing rule; the version starts at the loaded one.
    bool LoadStageData(DataReader& plain);
    // Writes the file's bytes unchanged over the device copy and its last good copy (atomically).
    // False (logged) on a write failure or when there are no bytes.
    bool SaveStageFileInLocalSpace(const StageArrData& data);
    // Inflates zlib bytes into the target and rewinds it; false when the stream is not whole.
    bool UnZip(std::string_view bytes, DataReader& target);
    void ClearStageDataVec();

    // The key and IV used from now on instead of the settings (tools and tests); empty texts
    // return to the settings.
    void SetCipherKey(std::string key, std::string iv);

    // The device copy's path.
    static std::filesystem::path LocalStageFilePath();
    // The device copy under the kept-file rule.
    static engine::io::KeptFile LocalStageFile();
    static std::filesystem::path PackagedStageFilePath();

    // Stage lookups. On an empty list they answer -1, 0 or null.
    int GetStageIndexBySequenceNum(int stageNum) const;
    int GetStageNumByStageIndex(int index) const;
    StageData* GetStageData(int index) const;
    // By the chapters' numbering; an event stage (above 99999) by its number.
    StageData* GetStageDataByStageNum(int stageNum) const;
    int GetStageSequenceByStageIndex(int sequence) const;
    int GetStartStageIndex(int chapter) const {
        return chapter == 0 ? -1 : chapter * cStagesPerChapter - cStagesPerChapter;
    }
    int GetEndStageIndex(int chapter) const { return chapter * cStagesPerChapter - 1; }
    int GetMaxStar(int) const { return cMaxStarPerChapter; }
    // The last chapter the player can reach: the last chapter stage's chapter (event stages above
    // 99999 left out) capped by the server's limit; while not every stage is downloaded, the
    // download chapter - 1. 0 on an empty list.
    int GetMaxChapter() const;
    int GetMaxStageNum() const;
    int GetStageCount() const { return static_cast<int>(stageDataList.size()); }

    // Versions.
    // The file's format version is at least v.
    bool IsVersion(VersionList v) const { return _version >= static_cast<int>(v); }
    int GetVersion() const { return _version; }
    // The record version of the stage being prepared.
    void SetSubVersion(int v) { _stageDataVersion = v; }
    bool IsSubVersion(VersionList v) const { return _stageDataVersion >= static_cast<int>(v); }

    // Developer tool: renumbers the entries by list index as 101 to 115, 201 to 215, ...
    void ResetTestStageDataToBastData();

    // The container, without a manager: decode a file's bytes, or encode plain record bytes.
    static DecodedFile DecodeFile(std::string_view fileBytes, std::string_view key, std::string_view iv);
    // "QX" + the version as 4 digits + zlib(AES(plain)). None when the version is outside 0 to
    // 9999 or the key or IV is not 16 bytes.
    static std::optional<std::string> EncodeFile(std::string_view plainRecords, int version,
                                                 std::string_view key, std::string_view iv);

    // Record writers, mirroring the record loop.
    static void WriteTextRecord(DataReader& writer, std::string_view languageCode, std::string_view body);
    static void WriteStageRecord(DataReader& writer, int stageNum, std::string_view body);
    static void WriteParticleRecord(DataReader& writer, std::string_view bytes);
    static void WriteVariableRecord(DataReader& writer, std::string_view body);
    static void WriteVersionRecord(DataReader& writer, int version);

    // The entries in file order (include core/StageData.h to use them).
    std::vector<std::unique_ptr<StageData>> stageDataList;

private:
    struct PendingLoad;
    struct SharedPlain;

    // The container decoded into one shared buffer (inflated and decrypted in place), reusing
    // the spare's buffer when it is large enough and read by nothing else.
    static bool DecodeShared(std::string_view fileBytes, std::string_view key, std::string_view iv,
                             SharedPlain& plain, std::string& error, SharedPlain* spare = nullptr);
    // The record loop over bytes that `owner` keeps alive; entries keep ranges of them.
    bool Walk(DataReader& plain, int startVersion, PendingLoad& pending, std::string& error,
              const std::shared_ptr<const void>& owner);
    // Commits a load; the entries it replaces become spares.
    void Commit(PendingLoad&& pending);
    // Keeps entries (emptied of their bodies) for the next load to reuse.
    void KeepSpares(std::vector<std::unique_ptr<StageData>>& stages);
    std::string CipherKey() const;
    std::string CipherIv() const;

    int _version = 0;
    int _stageDataVersion = 0;
    std::string _cipherKey;
    std::string _cipherIv;
    // The plain bytes of the last file loaded, and a buffer of an earlier load that nothing
    // reads any more, taken by the next load when it is large enough.
    std::shared_ptr<char[]> _plainBytes;
    size_t _plainCapacity = 0;
    std::shared_ptr<char[]> _spareBytes;
    size_t _spareCapacity = 0;
    // Entries of a replaced list, reused by the next load instead of new ones.
    std::vector<std::unique_ptr<StageData>> _spareStages;
};
