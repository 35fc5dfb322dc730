/*
 * Turns an encoded stage file into the stage list, texts and tuning records, and looks stages up
 * by index or number. A load has three steps: DecodeShared inflates and decrypts into a shared
 * buffer, Walk collects the records in a PendingLoad, and Commit swaps them in, so an error in the
 * first two leaves the loaded data as it was. Stages keep ranges of the buffer instead of copies,
 * so its owner travels with them. Replaced entries and buffers become spares for the next load.
 * EncodeFile and the record writers produce the format that the loading side reads.
 */
#include "core/StageDataManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "core/StageData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "core/ZipManager.h"
#include "engine/codec/Aes.h"
#include "engine/codec/Zlib.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace {

constexpr std::string_view kMagic = "QX";
constexpr std::string_view kVersionPreference = "StageFileVersion";
// The largest version that "%04d" still writes in four digits; EncodeFile refuses a larger one,
// which would be cut short in the header.
constexpr int kMaxHeaderVersion = 9999;

std::string At(size_t offset) {
    return " at byte " + std::to_string(offset);
}

// Checks a body size read from a record head against the bytes left.
bool BodyFits(int size, const DataReader& reader, std::string_view record, size_t tagAt, std::string& error) {
    // The callers sort out negative sizes first, since a negative value would turn into a huge one
    // in this cast.
    if (static_cast<size_t>(size) <= reader.Remaining()) return true;
    error = std::string(record) + " record" + At(tagAt) + " has a body of " + std::to_string(size) +
            " bytes but only " + std::to_string(reader.Remaining()) + " are left";
    return false;
}

}  // namespace

// Everything Walk gathers before it is known whether the whole file is readable. Commit applies
// it; dropping it instead leaves the loaded list, version and texts untouched.
struct StageDataManager::PendingLoad {
    std::vector<std::unique_ptr<StageData>> stages;
    int version = 0;
    // Set only by a version record in the data. A version known from the file header alone is
    // therefore not written to the preferences.
    std::optional<int> versionRecord;
    // The current language's text blocks, in file order, as ranges of the plain bytes.
    std::vector<std::string_view> textBlocks;
    // The English blocks when the current language is another (the fallback texts).
    std::vector<std::string_view> fallbackBlocks;
    // The tuning record bodies, with the file version each is read under.
    struct Tuning {
        VariableManager::CheckedRecord checked;
        // The version in force where the record stood, which a later version record in the same
        // file does not change.
        int version = 0;
    };
    std::vector<Tuning> tuning;
    // What keeps the ranges alive.
    std::shared_ptr<const void> owner;
};

// A decoded file in a buffer with shared ownership. The size counts the decrypted bytes, while the
// capacity tells DecodeShared whether a later file fits into the same buffer.
struct StageDataManager::SharedPlain {
    std::shared_ptr<char[]> bytes;
    size_t size = 0;
    // The bytes the buffer holds (at least size).
    size_t capacity = 0;
    int version = 0;
};

StageDataManager::StageDataManager() = default;
StageDataManager::~StageDataManager() = default;

// Loading and saving.

void StageDataManager::ClearStageDataVec() {
    // This destroys the entries, so pointers obtained from GetStageData or GetStageDataByStageNum
    // must not be used afterwards.
    stageDataList.clear();
    _spareStages.clear();
}

std::filesystem::path StageDataManager::LocalStageFilePath() {
    return engine::io::Folders::PersistentPath() / cStageDirName / cStageFileName;
}

std::filesystem::path StageDataManager::PackagedStageFilePath() {
    return engine::io::Folders::PackagedPath() / cStageDirName / cStageFileName;
}

engine::io::KeptFile StageDataManager::LocalStageFile() {
    return engine::io::KeptFile(LocalStageFilePath(), "stage data file");
}

void StageDataManager::LoadStageDataFromLocal(const std::function<void(const StageArrData&)>& callback) {
    const std::filesystem::path local = LocalStageFilePath();
    engine::io::EnsureDirectory(local.parent_path());
    // A device copy that does not decode is kept aside and its last good copy taken; with neither
    // the packaged copy is the one.
    const std::string key = CipherKey();
    const std::string iv = CipherIv();
    // The decoding here is only a test of the copy. The callback receives the file still encoded,
    // and LoadStageData decodes it again.
    engine::io::KeptFile::ReadResult read =
        LocalStageFile().Read([&](std::string_view bytes) { return DecodeFile(bytes, key, iv).ok; });
    if (read.ok()) {
        if (callback) callback(StageArrData(std::move(*read.bytes)));
        return;
    }
    std::optional<std::string> packaged = engine::io::ReadFile(PackagedStageFilePath());
    // The packaged copy is passed on without the decoding test. If it cannot be read either, the
    // callback still runs, with empty data that LoadStageData refuses.
    if (callback) callback(packaged ? StageArrData(std::move(*packaged)) : StageArrData());
}

bool StageDataManager::LoadStageData(const StageArrData& data) {
    // The stated size may be negative or larger than the bytes present, so the smaller valid count
    // is used: a size of 100 with 40 bytes gives 40, and -1 gives 0, which is refused.
    const size_t count = std::min(static_cast<size_t>(std::max(data._size, 0)), data._arrData.size());
    if (count == 0) {
        engine::Log::Error("Stage data file not loaded: no bytes were given");
        return false;
    }
    const std::string key = CipherKey();
    const std::string iv = CipherIv();
    if (key.size() != engine::codec::kAesKeySize || iv.size() != engine::codec::kAesBlockSize) {
        engine::Log::Error(
            "Stage data file not loaded: the stage key or IV setting is missing or not 16 bytes");
        return false;
    }
    SharedPlain decoded;
    // The buffer of the load before the last one, when nothing reads it any more.
    SharedPlain spare;
    // The spare is moved out of the manager for the attempt. DecodeShared takes it if it fits;
    // otherwise it is put back below. When decoding fails, it is freed on return.
    spare.bytes = std::move(_spareBytes);
    spare.capacity = std::exchange(_spareCapacity, 0);
    std::string error;
    if (!DecodeShared(std::string_view(data._arrData).substr(0, count), key, iv, decoded, error, &spare)) {
        engine::Log::Error("Stage data file not loaded: ", error, "; the loaded stage data is unchanged");
        return false;
    }
    if (spare.bytes) {
        _spareBytes = std::move(spare.bytes);
        _spareCapacity = spare.capacity;
    }
    DataReader plain = DataReader::Over(std::string_view(decoded.bytes.get(), decoded.size));
    PendingLoad pending;
    if (!Walk(plain, decoded.version, pending, error, decoded.bytes)) {
        // The entries read so far may have come from the spare pool, so they go back there instead
        // of being destroyed.
        KeepSpares(pending.stages);
        engine::Log::Error("Stage data file not loaded: ", error, "; the loaded stage data is unchanged");
        return false;
    }
    Commit(std::move(pending));
    // The previous buffer is read by nothing once the entries, text blocks and tuning records
    // that kept ranges of it are replaced: it is kept for the next load.
    std::shared_ptr<char[]> previous = std::exchange(_plainBytes, decoded.bytes);
    const size_t previousCapacity = std::exchange(_plainCapacity, decoded.capacity);
    // A use count of 1 means that only this local pointer still holds the buffer. If a text block
    // or tuning record kept its owner, the buffer must not be overwritten and is left to that
    // holder. Of two free buffers the larger one is kept, as it fits more files.
    if (previous && previous.use_count() == 1 && previousCapacity > _spareCapacity) {
        _spareBytes = std::move(previous);
        _spareCapacity = previousCapacity;
    }
    engine::Log::Info("Stage data file loaded: version ", _version, ", ", stageDataList.size(), " stages");
    return true;
}

// Loads records that are already decoded, starting at the reader's position. There is no file
// header here, so the records begin under the version loaded last, until a version record changes
// it.
bool StageDataManager::LoadStageData(DataReader& plain) {
    // The entries keep ranges of the bytes, so they are read from a copy the entries share.
    const size_t start = plain.Position();
    auto bytes = std::make_shared<const std::string>(plain.Bytes());
    DataReader copy = DataReader::Over(*bytes);
    copy.SetPosition(start);
    // The caller's reader is moved to the end before the records are read, so it stands there even
    // when the load fails.
    plain.SetPosition(std::max(start, plain.Length()));
    PendingLoad pending;
    std::string error;
    if (!Walk(copy, _version, pending, error, bytes)) {
        KeepSpares(pending.stages);
        engine::Log::Error("Stage records not loaded: ", error, "; the loaded stage data is unchanged");
        return false;
    }
    Commit(std::move(pending));
    return true;
}

bool StageDataManager::SaveStageFileInLocalSpace(const StageArrData& data) {
    const size_t count = std::min(static_cast<size_t>(std::max(data._size, 0)), data._arrData.size());
    if (count == 0) {
        engine::Log::Error("Stage data file not saved: no bytes were given");
        return false;
    }
    // The bytes are stored still encoded and without a decoding test; that test is made when
    // LoadStageDataFromLocal reads the file back.
    return LocalStageFile().Write(std::string_view(data._arrData).substr(0, count));
}

bool StageDataManager::UnZip(std::string_view bytes, DataReader& target) {
    return ZipManager::GetInstance()->UnZip(bytes, target);
}

void StageDataManager::SetCipherKey(std::string key, std::string iv) {
    _cipherKey = std::move(key);
    _cipherIv = std::move(iv);
}

std::string StageDataManager::CipherKey() const {
    // A key given through SetCipherKey comes before the one in the settings. CipherIv follows the
    // same rule on its own, so one of the two can come from each source.
    if (!_cipherKey.empty()) return _cipherKey;
    return engine::io::Settings::Global().GetString("stageKey");
}

std::string StageDataManager::CipherIv() const {
    if (!_cipherIv.empty()) return _cipherIv;
    return engine::io::Settings::Global().GetString("stageIv");
}

// The container.

StageDataManager::DecodedFile StageDataManager::DecodeFile(std::string_view fileBytes, std::string_view key,
                                                           std::string_view iv) {
    DecodedFile result;
    SharedPlain plain;
    if (!DecodeShared(fileBytes, key, iv, plain, result.error)) return result;
    // The plain bytes are copied out because the shared buffer ends with this call. LoadStageData
    // calls DecodeShared directly and avoids that copy.
    result.plain.assign(plain.bytes.get(), plain.size);
    result.version = plain.version;
    result.ok = true;
    return result;
}

bool StageDataManager::DecodeShared(std::string_view fileBytes, std::string_view key, std::string_view iv,
                                    SharedPlain& plain, std::string& error, SharedPlain* spare) {
    // Checked first, because the header and the stream are cut out at this offset below.
    if (fileBytes.size() < static_cast<size_t>(DATA_CROP_COUNT)) {
        error = "the file holds " + std::to_string(fileBytes.size()) + " bytes, less than its " +
                std::to_string(DATA_CROP_COUNT) + "-byte header";
        return false;
    }
    const std::string_view header = fileBytes.substr(0, DATA_CROP_COUNT);
    // A header that starts with QX0042 gives version 42. One without the two leading letters is
    // not an error: it counts as version 0 and decoding goes on.
    plain.version = header.substr(0, kMagic.size()) == kMagic
                        ? Util::StringToInt(header.substr(kMagic.size(), VERSER_COUNT))
                        : 0;

    // The stream holds AES output, which does not compress: it inflates to at most its own size
    // (stored blocks). It is inflated into a buffer of that size, left uninitialised, and
    // decrypted in place.
    const std::string_view stream = fileBytes.substr(DATA_CROP_COUNT);
    const size_t capacity = stream.size() + 64;
    // A buffer that is too small or still shared is left with the caller. Writing into a shared
    // one would change bytes that others are reading.
    if (spare && spare->bytes && spare->capacity >= capacity && spare->bytes.use_count() == 1) {
        plain.bytes = std::move(spare->bytes);
        plain.capacity = std::exchange(spare->capacity, 0);
    } else {
        plain.bytes = std::make_shared_for_overwrite<char[]>(capacity);
        plain.capacity = capacity;
    }
    size_t inflated = 0;
    std::string inflateError;
    if (!engine::codec::InflateInto(stream, engine::codec::ZlibFormat::Zlib, plain.bytes.get(), capacity,
                                    inflated, inflateError)) {
        // Room left in the buffer means that the stream itself is damaged. A full buffer means
        // that the output may just be larger than expected, so that case gets a second try below.
        if (inflated < capacity) {
            error = "the zlib stream does not inflate whole (" + inflateError + ")";
            return false;
        }
        // A stream that does compress: inflate it into a growing buffer.
        engine::codec::DecodeResult grown = engine::codec::Inflate(stream, engine::codec::ZlibFormat::Zlib);
        if (!grown.ok) {
            error = "the zlib stream does not inflate whole (" + grown.error + ")";
            return false;
        }
        plain.bytes = std::make_shared_for_overwrite<char[]>(grown.data.size() + 1);
        plain.capacity = grown.data.size() + 1;
        std::copy(grown.data.begin(), grown.data.end(), plain.bytes.get());
        inflated = grown.data.size();
    }
    std::string decryptError;
    // Decrypting in place works because AES in CBC mode never yields more bytes than it is given.
    // The call also sets plain.size, the count that readers of the buffer must keep to.
    if (!engine::codec::Aes128CbcDecryptInPlace(plain.bytes.get(), inflated, key, iv, plain.size,
                                                decryptError)) {
        error = "the data does not decrypt (" + decryptError + ")";
        return false;
    }
    return true;
}

std::optional<std::string> StageDataManager::EncodeFile(std::string_view plainRecords, int version,
                                                        std::string_view key, std::string_view iv) {
    if (version < 0 || version > kMaxHeaderVersion) return std::nullopt;
    // Encryption comes before compression, the reverse of DecodeShared, which inflates and then
    // decrypts. The two have to change together.
    const engine::codec::DecodeResult cipher = engine::codec::Aes128CbcEncrypt(plainRecords, key, iv);
    if (!cipher.ok) return std::nullopt;
    char digits[8];
    // Padded with zeros so that the version always takes the same width: 42 is written as 0042.
    std::snprintf(digits, sizeof digits, "%04d", version);
    std::string file(kMagic);
    file.append(digits, VERSER_COUNT);
    file += engine::codec::Deflate(cipher.data, engine::codec::ZlibFormat::Zlib);
    return file;
}

// The record loop.

bool StageDataManager::Walk(DataReader& plain, int startVersion, PendingLoad& pending, std::string& error,
                            const std::shared_ptr<const void>& owner) {
    // The version applies from where it is set onwards, so the order of records matters. With a
    // start version of 42, a stage before a version record of 43 is read under 42 and a stage
    // after it under 43.
    pending.version = startVersion;
    pending.owner = owner;
    // A new file mostly holds as many stages as the last one.
    pending.stages.reserve(stageDataList.size());
    // An overrun left from earlier reading would make the first record look cut off.
    plain.ClearOverran();
    LanguageManager* language = LanguageManager::GetInstance();
    // Counts only stages that get an entry, so a stage's sequence equals its place in the list.
    int counter = 0;
    while (plain.isBytesAvailable()) {
        const size_t tagAt = plain.Position();
        const int tag = plain.ReadByte();
        switch (static_cast<DataType>(tag)) {
            case DataType::DATATYPE_TEXT: {
                const std::string code = plain.ReadUTF8();
                const int size = plain.ReadInt();
                if (plain.overran()) {
                    error = "the text record" + At(tagAt) + " is cut off";
                    return false;
                }
                // This leaves the switch, not the loop: a text record without a body is passed
                // over and reading goes on behind its head.
                if (size <= 0) break;
                if (!BodyFits(size, plain, "text", tagAt, error)) return false;
                const size_t start = plain.Position();
                if (language->IsLanguage(code)) {
                    pending.textBlocks.push_back(plain.ReadBytesView(static_cast<size_t>(size)));
                } else if (code == LanguageManager::LanguageCode(Language::ENG)) {
                    // English stands in for the texts the current language lacks.
                    pending.fallbackBlocks.push_back(plain.ReadBytesView(static_cast<size_t>(size)));
                }
                // Blocks in other languages were not read, and this skips them. For the two cases
                // above the reader already stands here.
                plain.SetPosition(start + static_cast<size_t>(size));
                break;
            }
            case DataType::DATATYPE_STAGE: {
                const int stageNum = plain.ReadInt();
                const int size = plain.ReadInt();
                if (plain.overran()) {
                    error = "the stage record" + At(tagAt) + " is cut off";
                    return false;
                }
                // A stage without a body gets no entry and uses up no sequence number, so the
                // stages after it move up one place.
                if (size <= 0) break;
                // The record name is only spelled out for the error.
                if (static_cast<size_t>(size) > plain.Remaining()) {
                    // Called for its error text alone; the size is already known not to fit.
                    // Building the name here spares a string for every readable stage.
                    BodyFits(size, plain, "stage " + std::to_string(stageNum), tagAt, error);
                    return false;
                }
                const size_t start = plain.Position();
                std::unique_ptr<StageData> stage;
                if (_spareStages.empty()) {
                    stage = std::make_unique<StageData>(counter, stageNum);
                } else {
                    stage = std::move(_spareStages.back());
                    _spareStages.pop_back();
                    // A spare still carries its former stage's number, mode and definition, so it
                    // is reset before the read.
                    stage->Reuse(counter, stageNum);
                }
                const StageFormat format{pending.version, _stageDataVersion};
                if (!stage->LoadLobbyData(plain, size, format, owner)) {
                    error = "the body of stage " + std::to_string(stageNum) + At(tagAt) + " cannot be read";
                    // Added although it failed, so that the caller's KeepSpares gets this entry
                    // back along with the others.
                    pending.stages.push_back(std::move(stage));
                    return false;
                }
                plain.SetPosition(start + static_cast<size_t>(size));
                pending.stages.push_back(std::move(stage));
                ++counter;
                break;
            }
            case DataType::DATATYPE_PARTICLE: {
                const int size = plain.ReadInt();
                // Zero is a valid size here and skips nothing, while a negative one ends the load,
                // unlike in the other records, where it only drops the record.
                if (plain.overran() || size < 0) {
                    error =
                        "the skip record" + At(tagAt) + (size < 0 ? " has a negative size" : " is cut off");
                    return false;
                }
                if (!BodyFits(size, plain, "skip", tagAt, error)) return false;
                plain.SetPosition(plain.Position() + static_cast<size_t>(size));
                break;
            }
            case DataType::DATATYPE_VARIABLE: {
                const int size = plain.ReadInt();
                if (plain.overran()) {
                    error = "the tuning record" + At(tagAt) + " is cut off";
                    return false;
                }
                if (size <= 0) break;
                if (!BodyFits(size, plain, "tuning", tagAt, error)) return false;
                // The check gets a reader over this body alone, so it cannot run into the next
                // record, and the main reader is already past the body whatever the check
                // consumes.
                DataReader body = DataReader::Over(plain.ReadBytesView(static_cast<size_t>(size)));
                std::string tuningError;
                PendingLoad::Tuning& record = pending.tuning.emplace_back();
                record.version = pending.version;
                if (!VariableManager::CheckVariableData(body, tuningError, record.checked)) {
                    error = "the tuning record" + At(tagAt) + " is damaged: " + tuningError;
                    return false;
                }
                break;
            }
            case DataType::DATATYPE_VERSION: {
                const int version = plain.ReadShort();
                if (plain.overran()) {
                    error = "the version record" + At(tagAt) + " is cut off";
                    return false;
                }
                // Kept twice: the first value governs the records that follow, the second marks
                // that the file named a version, which Commit saves.
                pending.version = version;
                pending.versionRecord = version;
                break;
            }
            default:
                // Only the tag byte belongs to an unknown record.
                break;
        }
    }
    // Texts or tuning alone do not make a valid file. Without this check, Commit would replace the
    // loaded stages with an empty list.
    if (pending.stages.empty()) {
        error = "the file holds no stage record";
        return false;
    }
    return true;
}

void StageDataManager::KeepSpares(std::vector<std::unique_ptr<StageData>>& stages) {
    // Last first: the record loop takes spares from the back, so each place gets the entry that
    // stood there before (most often of the same goal and limit kinds).
    for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage) {
        if (!*stage) continue;
        // The body's range would keep the old bytes alive.
        (*stage)->ReleaseBody();
        // Stages A, B, C are stored as C, B, A. The next load takes A from the back for place 0,
        // then B for place 1.
        _spareStages.push_back(std::move(*stage));
    }
    stages.clear();
}

void StageDataManager::Commit(PendingLoad&& pending) {
    // After the swap, pending.stages holds the replaced entries, which become spares that the next
    // load overwrites. Stage pointers from before a load must therefore be looked up again.
    stageDataList.swap(pending.stages);
    // At most as many spares as the list holds entries.
    _spareStages.clear();
    KeepSpares(pending.stages);
    if (_spareStages.size() > stageDataList.size()) {
        const auto surplus = static_cast<std::ptrdiff_t>(_spareStages.size() - stageDataList.size());
        // The front holds the entries from the end of the old list. Going from 10 stages to 8
        // drops those of places 9 and 8 and keeps the ones that match the new places.
        _spareStages.erase(_spareStages.begin(), _spareStages.begin() + surplus);
    }
    _version = pending.version;
    if (pending.versionRecord)
        engine::io::PreferenceStore::SetInt(kVersionPreference, *pending.versionRecord);
    for (std::string_view block : pending.textBlocks)
        LocalizedString::LoadShared(pending.owner, block);
    LocalizedString::SetFallback(pending.fallbackBlocks);
    if (!pending.tuning.empty()) {
        VariableManager* variables = VariableManager::GetInstance();
        // The records are queued in file order, each with the owner of its bytes, because the
        // checked record refers to the plain buffer.
        for (const PendingLoad::Tuning& record : pending.tuning)
            variables->QueueVariableData(pending.owner, record.checked, record.version);
    }
}

// Lookups.

int StageDataManager::GetStageIndexBySequenceNum(int stageNum) const {
    // An empty list gives -1, but the result is not checked against the list's length;
    // GetStageData does that. Stage 101 gives 1 + 0 - 1 = 0, and stage 203 gives one chapter's
    // stages plus 2.
    if (stageDataList.empty()) return -1;
    return stageNum % 100 + std::max(0, stageNum / 100 - 1) * cStagesPerChapter - 1;
}

int StageDataManager::GetStageNumByStageIndex(int index) const {
    if (stageDataList.empty()) return -1;
    // An index outside the list is not an error here: a negative one gives the first stage's
    // number, one past the end the last stage's.
    const int last = static_cast<int>(stageDataList.size()) - 1;
    return stageDataList[static_cast<size_t>(std::clamp(index, 0, last))]->stageNum;
}

StageData* StageDataManager::GetStageData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= stageDataList.size()) return nullptr;
    return stageDataList[static_cast<size_t>(index)].get();
}

StageData* StageDataManager::GetStageDataByStageNum(int stageNum) const {
    // Event stages follow the chapters in the file, outside the chapters' numbering.
    if (stageNum > cLastNormalStageNum) {
        // Searched from the back, where the event stages stand, so the chapter stages are not gone
        // through first.
        for (auto stage = stageDataList.rbegin(); stage != stageDataList.rend(); ++stage)
            if ((*stage)->stageNum == stageNum) return stage->get();
        return nullptr;
    }
    return GetStageData(GetStageIndexBySequenceNum(stageNum));
}

int StageDataManager::GetStageSequenceByStageIndex(int sequence) const {
    // Compares the stored stageSequence and returns that entry's stage number, or -1 when no entry
    // has the sequence.
    for (const auto& stage : stageDataList) {
        if (stage->stageSequence == sequence) return stage->stageNum;
    }
    return -1;
}

int StageDataManager::GetMaxChapter() const {
    // The last chapter stage: event stages (numbered above 99999) come after the chapters.
    auto last = std::find_if(stageDataList.rbegin(), stageDataList.rend(),
                             [](const auto& stage) { return stage->stageNum <= cLastNormalStageNum; });
    if (last == stageDataList.rend()) return 0;
    int chapter = (*last)->stageNum / 100;
    // A maxChapter of -1 means no limit. Any other value can only lower the chapter found in the
    // list.
    if (LocalData::maxChapter != -1) chapter = std::min(LocalData::maxChapter, chapter);
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    if (patches->IsAllStageDownload()) return chapter;
    // While stages are still to be downloaded, the patch manager alone decides: a download chapter
    // of 5 gives 4.
    return patches->GetDownloadChapter() - 1;
}

int StageDataManager::GetMaxStageNum() const {
    // With no chapter available the index is -1, which GetStageNumByStageIndex turns into the
    // first stage's number.
    return GetStageNumByStageIndex(GetMaxChapter() * cStagesPerChapter - 1);
}

void StageDataManager::ResetTestStageDataToBastData() {
    for (size_t i = 0; i < stageDataList.size(); ++i) {
        const int index = static_cast<int>(i);
        // Numbers the stages by their place: index 0 becomes 101 and the first index of the second
        // chapter 201, which GetStageIndexBySequenceNum turns back into the same index. Event
        // stages in the list are renumbered too, while stageSequence stays as it was.
        stageDataList[i]->stageNum = index % cStagesPerChapter + index / cStagesPerChapter * 100 + 101;
    }
}

// Record writers.

void StageDataManager::WriteTextRecord(DataReader& writer, std::string_view languageCode,
                                       std::string_view body) {
    // The writers must keep the field order that Walk reads: tag, language code, size, body. The
    // size is stored in 32 bits, so the body has to stay below 2 GB.
    writer.WriteByte(static_cast<int>(DataType::DATATYPE_TEXT));
    writer.WriteString(languageCode);
    writer.WriteInt(static_cast<int32_t>(body.size()));
    writer.WriteBytes(body);
}

void StageDataManager::WriteStageRecord(DataReader& writer, int stageNum, std::string_view body) {
    writer.WriteByte(static_cast<int>(DataType::DATATYPE_STAGE));
    writer.WriteInt(stageNum);
    // An empty body writes a size of 0, and Walk then makes no entry for the stage.
    writer.WriteInt(static_cast<int32_t>(body.size()));
    writer.WriteBytes(body);
}

void StageDataManager::WriteParticleRecord(DataReader& writer, std::string_view bytes) {
    writer.WriteByte(static_cast<int>(DataType::DATATYPE_PARTICLE));
    writer.WriteInt(static_cast<int32_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

void StageDataManager::WriteVariableRecord(DataReader& writer, std::string_view body) {
    writer.WriteByte(static_cast<int>(DataType::DATATYPE_VARIABLE));
    writer.WriteInt(static_cast<int32_t>(body.size()));
    writer.WriteBytes(body);
}

void StageDataManager::WriteVersionRecord(DataReader& writer, int version) {
    writer.WriteByte(static_cast<int>(DataType::DATATYPE_VERSION));
    // This record has no size field: the version follows the tag directly as a short. Written
    // ahead of the stages, it applies to all of them.
    writer.WriteShort(version);
}
