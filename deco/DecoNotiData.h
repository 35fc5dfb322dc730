#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/VariableRecords.h"
#include "deco/SaveDecoNotiData.h"

// The notices of newly unlocked decorations, by layer, kept on the device (save kind 9).
class DecoNotiData {
public:
    // What the holder needs of the save files. Unplugged, nothing is saved.
    struct Hooks {
        // Writes save kind 9 (SaveFiles.Save), which reads GetSaveData.
        std::function<void()> requestSave;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    // Empties the notices, then files each row's decoId under its layer as decimal text, in row
    // order, and saves. Without rows the notices stay empty and are still saved.
    void SetDecoNotiData(const std::vector<DecorationTableData>* rows);
    // Removes the notices of a layer ("3") if present, and saves in every case.
    void DeleteDecoNotiData(const std::string& layer);
    // At least one layer has notices.
    bool IsDecoNotiData() const;
    // The notices of a layer, or null.
    const std::vector<SaveDecoNotiData>* GetDecoNotiList(const std::string& layer) const;

    // A copy for the save file.
    SaveDecoNotiDataDictionary GetSaveData() const;
    // Replaces the notices with a copy of the record's.
    void LoadSaveData(const SaveDecoNotiDataDictionary& record);

private:
    std::map<std::string, std::vector<SaveDecoNotiData>> decoNotiSaveData;
};
