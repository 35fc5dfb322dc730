#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveFileType.h"
#include "core/SavePrice.h"
#include "shop/PriceTime.h"

// The local save files: one JSON file per kind (no extension) in a folder per user under
// "datafiles" in the persistent data folder, and the shared price and sale-period files directly
// in "datafiles". Every file follows the kept-file rule (engine::io::KeptFile): written whole
// through a temporary file and a rename, with its last good copy "<name>.bak" beside it, so a
// failed write leaves the previous file as it was. A file that does not parse is moved aside as
// "<name>.corrupt" and its last good copy is read instead; with none its holder starts empty
// and the game goes on. Everything is static and synchronous; no operation reports an error to
// its caller (failures are logged).
class SaveFiles {
public:
    static constexpr std::string_view directoryName = "datafiles";
    // "{0}" is the user's folder name (GetDirectoryName).
    static constexpr std::string_view directoryFormat = "datafiles/{0}";

    static constexpr std::string_view playerFileName = "player";
    static constexpr std::string_view friendsFileName = "friends";
    static constexpr std::string_view guestsFileName = "guests";
    static constexpr std::string_view mailsFileName = "mails";
    static constexpr std::string_view stageProcessFileName = "stageProcess";
    static constexpr std::string_view eventStageDataFileName = "eventStageData";
    static constexpr std::string_view starRewardDataFileName = "starRewardDataFileName";
    static constexpr std::string_view tournamentRankFileName = "tournamentrank";
    static constexpr std::string_view tournamentRankGuestFileName = "tournamentrankGuest";
    static constexpr std::string_view noticeNoviewFileName = "noticeNoviewFilename";
    static constexpr std::string_view decoNotiFileName = "decoNotiFileName";
    static constexpr std::string_view questFileName = "quest";
    static constexpr std::string_view questProcessFileName = "questProcess";
    static constexpr std::string_view stageClearDataFileName = "stageClearDataFileName";
    static constexpr std::string_view priceFileName = "price";
    static constexpr std::string_view priceTimeFileName = "priceTime";
    static constexpr std::string_view streamingAssetsGameInfoDir = "GameInfo";
    static constexpr std::string_view streamingAssetsPriceDataFileName = "priceData.txt";
    static constexpr std::string_view streamingAssetsPriceTimeFileName = "priceTime.txt";
    // What a damaged file is renamed to, after its own name (KeptFile::corruptSuffix).
    static constexpr std::string_view corruptSuffix = ".corrupt";
    // The longest user folder name accepted.
    static constexpr size_t maxUserFolderLength = 64;

    // Save of kinds 7, 9 and 4, in this order (at quit, and kind 4 after each finished stage).
    static void SaveAll();
    // Load of kinds 7, 8, 9 and 4, in this order (when an account is initialised).
    static void LoadAll();
    // Writes one kind's file from its holder. Nothing for kinds without a file, without a player
    // or holder, or for a user id that maps to no safe folder.
    static void Save(SaveFileType kind);
    // Reads one kind's file into its holder. A missing, empty or zero-length file leaves the
    // holder as it was; a damaged one is moved aside and its last good copy read, and with none
    // the holder is emptied.
    static void Load(SaveFileType kind);

    // The user's folder relative to the persistent data folder: "datafiles/" + the cleaned id.
    // The 13 characters | * ? < > \ / [ ] : CR LF . are removed first; the result must then be 1
    // to 64 letters, digits, '_' or '-', else the id has no folder (empty text, logged). An empty
    // id gives an empty text.
    static std::string GetDirectoryName(std::string_view userId);
    // The file name of a kind for a user (kind 7 of a guest id is "tournamentrankGuest").
    static std::string_view GetFileName(SaveFileType kind, std::string_view userId);

    // Whether folder/file (relative to the persistent data folder) or its last good copy exists,
    // and its removal with the copy (true when neither is left).
    static bool ExistsSaveFile(std::string_view folder, std::string_view file);
    static bool DeleteSaveFile(std::string_view folder, std::string_view file);

    // Copies the account files that exist in the first user's folder into the second user's.
    static void MoveSaveFiles(std::string_view fromUserId, std::string_view toUserId);
    // Deletes the current user's files named by the data wipe.
    static void DeleteSaveFiles();

    // The shared price files.
    static void SavePriceData(const PriceTable* priceData);
    static void SavePriceTime(const std::map<std::string, PriceTime>* priceTime);
    static void DeletePriceData();
    static void DeletePriceTime();
    static bool IsExistsPriceData();
    static bool IsExistsPriceTime();
    // Reads the sale-period file back into the client state (LocalData::SetPriceTime with a ready
    // table); an empty or damaged file changes nothing.
    static void LoadPriceTime();
    static void LoadGameInfo();
    // The price file is never read back.
    static void LoadPriceData() {}
    static std::vector<SavePriceCategory> GetSavePriceCategory(const PriceTable& priceData);
    static PriceTable GetPriceDataFromSavePriceDataList(const std::vector<SavePriceCategory>& saveList);

    // Build-time export of the current prices into the packaged assets folder "GameInfo".
    static bool SaveStreamingAssetsPriceData(const PriceTable& priceData);
    static bool SaveStreamingAssetPriceTime(const std::map<std::string, std::string>& priceTime);
    static void LoadStreamingAssetsPriceData() {}
    static void LoadStreamingAssetsPriceTime() {}
    // The web build's LoadAll: loads nothing.
    static void LoadAllWEBGL() {}

private:
    // The current player's folder, or empty when there is none to write to.
    static std::string CurrentUserFolder();
    // Writes text to folder/file (a file that already holds exactly it is left alone); false
    // (logged) on failure.
    static bool WriteText(std::string_view folder, std::string_view file, std::string_view text);
};
