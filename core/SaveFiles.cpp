/*
 * Stores and restores local game state as JSON files, per user or shared by all users. Save takes
 * a record from a LocalData holder, turns it into text and passes it to WriteText; Load goes the
 * other way through LoadRecord, which checks the text before the holder sees it. Both need a
 * current player whose id maps to a folder, and a holder that already exists, otherwise they do
 * nothing. The price functions work on the shared folder and need no player. File access in the
 * data folder goes through the Kept helper, so an unsafe name shows up everywhere as an empty
 * path.
 */
#include "core/SaveFiles.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "deco/DecoNotiData.h"
#include "engine/codec/JsonRecord.h"
#include "engine/codec/JsonShape.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Log.h"
#include "events/EventStageData.h"
#include "popups/NoticePopupNoviewData.h"
#include "social/TournamentRankData.h"

namespace {

// Dots and both slashes are among these, so an id cannot climb out of its folder: "../x" becomes
// "x".
constexpr std::string_view kRemovedCharacters = "|*?<>\\/[]:\r\n.";

// The ranges are spelled out so that the answer does not depend on the locale. Bytes of non-ASCII
// UTF-8 characters match none of them and make an id unusable as a folder name.
bool IsSafeFolderCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The id with the characters a folder name may not hold removed (the original mapping).
std::string CleanUserId(std::string_view userId) {
    std::string cleaned;
    cleaned.reserve(userId.size());
    for (const char c : userId)
        if (kRemovedCharacters.find(c) == std::string_view::npos) cleaned.push_back(c);
    return cleaned;
}

// Gate for both Save and Load. A kind added here also needs a case in their two switches, or it
// falls into default and nothing happens.
bool IsWrittenKind(SaveFileType kind) {
    return kind == SaveFileType::StageProcess || kind == SaveFileType::TournamentRankData ||
           kind == SaveFileType::NoticeNoviewTimeData || kind == SaveFileType::DecoNotiData ||
           kind == SaveFileType::EventStageData;
}

// The kept file of folder/file; an unsafe name gives an empty path, which reads as missing and
// is never written.
engine::io::KeptFile Kept(std::string_view folder, std::string_view file) {
    return engine::io::KeptFile(Util::GetLocalSavePath(folder, file, false), "save file");
}

// Reads a record file into apply. A missing file calls nothing; a file that does not parse, is
// empty or is of another shape than the record (a value of the wrong kind; MatchesShape) is
// damaged: its last good copy is read, and with none apply gets an empty record.
template <class Record, class Apply>
void LoadRecord(std::string_view folder, std::string_view file, Apply&& apply) {
    const engine::io::KeptFile kept = Kept(folder, file);
    // An unsafe name ends here without calling apply, so the holder keeps its state.
    if (kept.path().empty()) return;
    Record record;
    bool empty = false;
    // The callback's result is the verdict on the bytes: false marks them as damaged. It can run a
    // second time, on the last good copy.
    const engine::io::KeptFile::ReadResult read = kept.Read([&](std::string_view bytes) {
        const std::string text = Util::FileText(bytes);
        empty = text.empty();
        // Clears what an earlier run on damaged bytes may have left, so that fields of two files
        // never mix in one record.
        record = Record{};
        if (empty) return false;  // the game never writes an empty save file: a cut-off one
        const std::optional<nlohmann::json> input = engine::codec::ParseJson(text);
        // The order of the tests matters: input must hold a value before it is dereferenced, and
        // the record is written back to JSON only after it parsed. That written form is the shape
        // the file's own JSON is compared with.
        return input && engine::codec::ParseRecord(text, record) &&
               engine::codec::MatchesShape(*input, engine::codec::detail::WriteValue(record));
    });
    // Tested before ok() because this case must still reach the holder: it gets an empty record,
    // whereas a missing file leaves it untouched.
    if (read.source == engine::io::KeptFile::Source::Damaged) {
        apply(Record{});
        return;
    }
    if (!read.ok() || empty) return;
    apply(record);
}

}  // namespace

// ---- Per-user files ----

void SaveFiles::SaveAll() {
    Save(SaveFileType::TournamentRankData);
    Save(SaveFileType::DecoNotiData);
    Save(SaveFileType::StageProcess);
}

void SaveFiles::LoadAll() {
    Load(SaveFileType::TournamentRankData);
    Load(SaveFileType::NoticeNoviewTimeData);
    Load(SaveFileType::DecoNotiData);
    Load(SaveFileType::StageProcess);
    // The event run's progress: a restart goes on where the player was.
    Load(SaveFileType::EventStageData);
}

// An empty result means there is no player or no usable folder; Save, Load and DeleteSaveFiles all
// stop on it.
std::string SaveFiles::CurrentUserFolder() {
    if (!LocalData::playerData) return {};
    return GetDirectoryName(LocalData::playerData->userId());
}

bool SaveFiles::WriteText(std::string_view folder, std::string_view file, std::string_view text) {
    // A file that already holds exactly these bytes is left alone (the kept file's rule): the
    // same price table comes with many replies, and each write is flushed to the disk.
    const engine::io::KeptFile kept = Kept(folder, file);
    // An empty path is never handed to Write; it takes the same logged failure route as a write
    // that did not succeed.
    if (!kept.path().empty() && kept.Write(text)) return true;
    engine::Log::Error("save file ", folder, "/", file, " was not written; the data stays in memory");
    return false;
}

void SaveFiles::Save(SaveFileType kind) {
    const std::string folder = CurrentUserFolder();
    // A non-empty folder also proves that playerData is set, which the next statement relies on
    // when it dereferences it. Keep this test first.
    if (folder.empty() || !IsWrittenKind(kind)) return;
    const std::string_view file = GetFileName(kind, LocalData::playerData->userId());
    switch (kind) {
        case SaveFileType::StageProcess:
            // Without a holder nothing is written, so a file from an earlier session stays as it
            // is. The same holds for the other kinds below.
            if (LocalData::stageProcessData)
                WriteText(folder, file,
                          engine::codec::ToJsonText(LocalData::stageProcessData->GetSaveData()));
            break;
        case SaveFileType::TournamentRankData:
            if (LocalData::_tournamentInfo)
                WriteText(folder, file, engine::codec::ToJsonText(LocalData::_tournamentInfo->GetSaveData()));
            break;
        case SaveFileType::NoticeNoviewTimeData:
            if (LocalData::_noticeNoviewData)
                WriteText(folder, file,
                          engine::codec::ToJsonText(LocalData::_noticeNoviewData->GetSaveData()));
            break;
        case SaveFileType::DecoNotiData:
            if (LocalData::_decoNotiData)
                WriteText(folder, file, engine::codec::ToJsonText(LocalData::_decoNotiData->GetSaveData()));
            break;
        case SaveFileType::EventStageData:
            if (LocalData::eventStageData)
                WriteText(folder, file, engine::codec::ToJsonText(LocalData::eventStageData->GetSaveData()));
            break;
        default:
            break;
    }
}

void SaveFiles::Load(SaveFileType kind) {
    const std::string folder = CurrentUserFolder();
    // As in Save, this test is what makes the dereference of playerData below valid.
    if (folder.empty() || !IsWrittenKind(kind)) return;
    const std::string_view file = GetFileName(kind, LocalData::playerData->userId());
    switch (kind) {
        case SaveFileType::StageProcess:
            // The lambda keeps a plain pointer to the holder. That is enough because LoadRecord
            // calls it before returning or not at all, and nothing stores it.
            if (StageProcessData* holder = LocalData::stageProcessData.get())
                LoadRecord<SaveStageProcessDictionary>(
                    folder, file, [holder](const SaveStageProcessDictionary& r) { holder->LoadSaveData(r); });
            break;
        case SaveFileType::TournamentRankData:
            if (TournamentRankData* holder = LocalData::_tournamentInfo.get())
                LoadRecord<SaveTournamentDictionary>(
                    folder, file, [holder](const SaveTournamentDictionary& r) { holder->LoadSaveData(r); });
            break;
        case SaveFileType::NoticeNoviewTimeData:
            if (NoticePopupNoviewData* holder = LocalData::_noticeNoviewData.get())
                LoadRecord<SaveInGameNoviewDataDictionary>(
                    folder, file,
                    [holder](const SaveInGameNoviewDataDictionary& r) { holder->LoadSaveData(r); });
            break;
        case SaveFileType::DecoNotiData:
            if (DecoNotiData* holder = LocalData::_decoNotiData.get())
                LoadRecord<SaveDecoNotiDataDictionary>(
                    folder, file, [holder](const SaveDecoNotiDataDictionary& r) { holder->LoadSaveData(r); });
            break;
        case SaveFileType::EventStageData:
            if (EventStageData* holder = LocalData::eventStageData.get())
                LoadRecord<SaveEventStageData>(
                    folder, file, [holder](const SaveEventStageData& r) { holder->LoadSaveData(r); });
            break;
        default:
            break;
    }
}

// Works in two stages: listed characters are dropped, then what remains must pass the allow list.
// "user:12" becomes "datafiles/user12", while "user@12" keeps its '@' and yields an empty text.
std::string SaveFiles::GetDirectoryName(std::string_view userId) {
    if (userId.empty()) return {};
    const std::string cleaned = CleanUserId(userId);
    // The length is measured after the removal, so an id of 66 characters with two dots is
    // accepted at exactly 64. An id made of removed characters alone ends up empty and is refused.
    bool safe = !cleaned.empty() && cleaned.size() <= maxUserFolderLength;
    for (const char c : cleaned)
        safe = safe && IsSafeFolderCharacter(c);
    if (!safe) {
        // The log gets the id's length, not the id itself.
        engine::Log::Warning("user id of ", userId.size(),
                             " characters maps to no safe save folder; its save files are not written");
        return {};
    }
    return std::string(directoryName) + "/" + cleaned;
}

// The returned views point at the class's constant names, so callers may keep them without owning
// a string.
std::string_view SaveFiles::GetFileName(SaveFileType kind, std::string_view userId) {
    switch (kind) {
        case SaveFileType::Player:
            return playerFileName;
        case SaveFileType::Friends:
            return friendsFileName;
        case SaveFileType::Guests:
            return guestsFileName;
        case SaveFileType::Mails:
            return mailsFileName;
        case SaveFileType::StageProcess:
            return stageProcessFileName;
        case SaveFileType::EventStageData:
            return eventStageDataFileName;
        case SaveFileType::StarRewardData:
            return starRewardDataFileName;
        case SaveFileType::TournamentRankData:
            // The one kind whose name depends on the user id; for the others the id is ignored.
            return Util::IsGuestAccount(userId) ? tournamentRankGuestFileName : tournamentRankFileName;
        case SaveFileType::NoticeNoviewTimeData:
            return noticeNoviewFileName;
        case SaveFileType::DecoNotiData:
            return decoNotiFileName;
    }
    // Reached for a value outside the enum, for example one cast from an integer.
    return {};
}

bool SaveFiles::ExistsSaveFile(std::string_view folder, std::string_view file) {
    const engine::io::KeptFile kept = Kept(folder, file);
    // The path test comes first so that an unsafe name counts as not existing.
    return !kept.path().empty() && kept.Exists();
}

bool SaveFiles::DeleteSaveFile(std::string_view folder, std::string_view file) {
    const engine::io::KeptFile kept = Kept(folder, file);
    // An unsafe name counts as deleted, since no file is ever written under it.
    return kept.path().empty() || kept.Remove();
}

void SaveFiles::MoveSaveFiles(std::string_view fromUserId, std::string_view toUserId) {
    const std::string from = GetDirectoryName(fromUserId);
    const std::string to = GetDirectoryName(toUserId);
    // Both ids must map to a folder before anything is read, so a bad target id leaves the source
    // unread.
    if (from.empty() || to.empty()) return;
    // A file is carried over only if its name is listed here; a new account file has to be added
    // by hand.
    constexpr std::array<std::string_view, 10> names = {
        playerFileName,         friendsFileName,        guestsFileName,       mailsFileName,
        stageProcessFileName,   questFileName,          questProcessFileName, eventStageDataFileName,
        stageClearDataFileName, starRewardDataFileName,
    };
    for (const std::string_view name : names) {
        const engine::io::KeptFile source = Kept(from, name);
        // A missing source is skipped, so a file of that name already in the target folder stays
        // there. An existing source replaces it.
        if (source.path().empty() || !source.Exists()) continue;
        // The bytes move as they are; their reader judges them at the next load.
        const engine::io::KeptFile::ReadResult read = source.Read([](std::string_view) { return true; });
        // The bytes are dereferenced only after ok(). A failed write is logged by WriteText and
        // the loop goes on with the next name; source files are not removed.
        if (read.ok()) WriteText(to, name, *read.bytes);
    }
}

void SaveFiles::DeleteSaveFiles() {
    const std::string folder = CurrentUserFolder();
    if (folder.empty()) return;
    constexpr std::array<std::string_view, 10> names = {
        noticeNoviewFileName, tournamentRankFileName, playerFileName,       friendsFileName,
        guestsFileName,       mailsFileName,          stageProcessFileName, questFileName,
        questProcessFileName, eventStageDataFileName,
    };
    // Existence is checked first so that absent files cause no removal attempt. A failed removal
    // is logged and does not stop the remaining ones.
    for (const std::string_view name : names)
        if (ExistsSaveFile(folder, name) && !DeleteSaveFile(folder, name))
            engine::Log::Warning("save file ", folder, "/", name, " could not be deleted");
}

// ---- Shared price files ----

std::vector<SavePriceCategory> SaveFiles::GetSavePriceCategory(const PriceTable& priceData) {
    // Flattens the nested table into lists, copying the keys into keyCategory and itemCode so that
    // GetPriceDataFromSavePriceDataList can rebuild it. A category "A" with one item "x" of two
    // prices becomes one category entry holding one list with two steps, in the same order.
    std::vector<SavePriceCategory> categories;
    for (const auto& [category, items] : priceData) {
        SavePriceCategory saved;
        saved.keyCategory = category;
        for (const auto& [itemCode, prices] : items) {
            SavePriceList list;
            list.itemCode = itemCode;
            for (const P_Price& price : prices) {
                SavePrice step;
                step.price = price.price;
                step.amount = price.amount;
                step.original_price = price.original_price;
                step.original_amount = price.original_amount;
                // For an empty type the record keeps its default value.
                if (!price.price_type.empty()) step.price_type = price.price_type;
                list.priceList.push_back(std::move(step));
            }
            saved.priceList.push_back(std::move(list));
        }
        categories.push_back(std::move(saved));
    }
    return categories;
}

PriceTable SaveFiles::GetPriceDataFromSavePriceDataList(const std::vector<SavePriceCategory>& saveList) {
    PriceTable table;
    for (const SavePriceCategory& category : saveList) {
        // Indexing creates the entry even when the category has no items, so empty categories
        // survive the round trip.
        auto& items = table[category.keyCategory];
        for (const SavePriceList& list : category.priceList) {
            // A repeated item code continues the existing list instead of replacing it: two lists
            // for one item, with 2 and 1 steps, give 3 prices.
            auto& prices = items[list.itemCode];
            for (const SavePrice& step : list.priceList) {
                P_Price price;
                price.price = step.price;
                price.price_type = step.price_type;
                price.amount = step.amount;
                price.original_price = step.original_price;
                price.original_amount = step.original_amount;
                prices.push_back(std::move(price));
            }
        }
    }
    return table;
}

void SaveFiles::SavePriceData(const PriceTable* priceData) {
    // A null or empty table writes nothing, so the price file from before stays in place.
    if (!priceData || priceData->empty()) return;
    WriteText(directoryName, priceFileName, engine::codec::ToJsonText(GetSavePriceCategory(*priceData)));
}

void SaveFiles::SavePriceTime(const std::map<std::string, PriceTime>* priceTime) {
    // Only null is skipped here. An empty map is written and so replaces the stored periods.
    if (!priceTime) return;
    // Starts as an object, so an empty map is written as "{}". A default json value would be
    // written as "null", which LoadPriceTime rejects because it is not an object.
    nlohmann::json periods = nlohmann::json::object();
    for (const auto& [key, period] : *priceTime)
        periods[key] = period;
    // The arguments of dump give compact text and replace invalid UTF-8; with the default handler
    // such a string would throw.
    WriteText(directoryName, priceTimeFileName,
              periods.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void SaveFiles::DeletePriceData() {
    Kept(directoryName, priceFileName).Remove();
}

void SaveFiles::DeletePriceTime() {
    Kept(directoryName, priceTimeFileName).Remove();
}

bool SaveFiles::IsExistsPriceData() {
    return Kept(directoryName, priceFileName).Exists();
}

bool SaveFiles::IsExistsPriceTime() {
    return Kept(directoryName, priceTimeFileName).Exists();
}

void SaveFiles::LoadPriceTime() {
    // Lives outside the callback so that the tree accepted there can be used again below without a
    // second parse.
    std::optional<nlohmann::json> json;
    const engine::io::KeptFile::ReadResult read =
        Kept(directoryName, priceTimeFileName).Read([&json](std::string_view bytes) {
            // Its shape: an object of periods, each as a period writes itself; an empty file or
            // one of another shape is damaged.
            const std::string text = Util::FileText(bytes);
            // Assigned on each run of the callback, so a second run on the last good copy discards
            // the tree of the damaged file.
            json = text.empty() ? std::optional<nlohmann::json>() : engine::codec::ParseJson(text);
            if (!json || !json->is_object()) return false;
            // Each entry is read as a period, written back and compared with what the file holds.
            // One entry of another shape rejects the whole file, so a partly valid table is never
            // taken over.
            for (const auto& [key, value] : json->items()) {
                PriceTime period;
                from_json(value, period);
                if (!engine::codec::MatchesShape(value, nlohmann::json(period))) return false;
            }
            return true;
        });
    // Missing and damaged files both end here without touching LocalData, but only the damaged one
    // is worth a warning.
    if (!read.ok() || !json) {
        if (read.source == engine::io::KeptFile::Source::Damaged)
            engine::Log::Warning("the sale-period file does not parse; the periods stay as they are");
        return;
    }
    // The table is built completely before SetPriceTime receives it, so the client state never
    // sees a half-filled one.
    std::map<std::string, PriceTime> periods;
    for (const auto& [key, value] : json->items()) {
        PriceTime period;
        from_json(value, period);
        periods.emplace(key, period);
    }
    LocalData::SetPriceTime(std::move(periods));
}

void SaveFiles::LoadGameInfo() {
    // The price file is only reported when absent; the sale periods are the part that is loaded.
    if (!IsExistsPriceData()) engine::Log::Debug("no local price file");
    if (IsExistsPriceTime()) LoadPriceTime();
}

bool SaveFiles::SaveStreamingAssetsPriceData(const PriceTable& priceData) {
    // Uses the same list layout as the local price file, but without SavePriceData's test for an
    // empty table.
    return Util::SaveBytesToFileInStreamingAssets(engine::codec::ToJsonText(GetSavePriceCategory(priceData)),
                                                  streamingAssetsGameInfoDir,
                                                  streamingAssetsPriceDataFileName);
}

bool SaveFiles::SaveStreamingAssetPriceTime(const std::map<std::string, std::string>& priceTime) {
    nlohmann::json periods = nlohmann::json::object();
    for (const auto& [key, text] : priceTime) {
        // Empty texts and texts that FromText cannot read are left out without a message, so the
        // export may hold fewer keys than the map. With none left it is "{}".
        if (text.empty()) continue;
        if (const std::optional<PriceTime> period = PriceTime::FromText(text)) periods[key] = *period;
    }
    return Util::SaveBytesToFileInStreamingAssets(
        periods.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), streamingAssetsGameInfoDir,
        streamingAssetsPriceTimeFileName);
}
