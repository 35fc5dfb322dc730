#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/StageInfo.h"
#include "core/DataReader.h"
#include "ui/LocalizedString.h"

// Reads a whole stage data file as the game does, but keeps everything: the container is decoded
// with StageDataManager::DecodeFile and the records are walked with the game's own record
// readers, with every language block decoded (the game reads only the current language's).
// A file the game would refuse is refused here too.
class StageFileReader {
public:
    struct Stage {
        int sequence = 0;
        int stageNum = 0;
        // The format version in force where the record sits.
        int fileVersion = 0;
        GameMode gameMode = GameMode::GAMEMODE_NORMAL;
        std::vector<int> gradeScores;
        // The record body, from its marker byte.
        std::string body;
    };
    struct TextBlock {
        std::string language;
        std::vector<LocalizedSection> sections;
    };
    struct TuningSection {
        std::string name;
        int entries = 0;
    };
    struct Contents {
        int headerVersion = 0;
        // After the version records.
        int version = 0;
        std::vector<int> versionRecords;
        std::vector<Stage> stages;
        std::vector<TextBlock> texts;
        // The sections of every tuning record, in file order.
        std::vector<TuningSection> tuning;
        int tuningRecords = 0;
        int skipRecords = 0;
        // Bytes that were read as a tag the game does not know (one byte each).
        int unknownTags = 0;
    };

    // False, with the reason, when the file does not decode or a record is damaged.
    static bool Read(std::string_view fileBytes, std::string_view key, std::string_view iv,
                     Contents& contents, std::string& error);
    // The record loop over plain record bytes under a starting format version.
    static bool ReadRecords(DataReader& plain, int startVersion, Contents& contents, std::string& error);
};
