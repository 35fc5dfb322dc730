#pragma once

#include <string>
#include <string_view>

#include "core/DataReader.h"
#include "tools/stagetool/StageSource.h"

// Turns a stage source into the records of a stage data file, with the game's own writers:
//   1. a version record with the source's format version;
//   2. one text record per language (LocalizedString::WriteBlock);
//   3. one tuning record with every tuning section (VariableManager's section writers);
//   4. one stage record per stage, in source order (StageRecord::FromJson and Write);
//   5. the skip records.
// Every record is read back with the game's readers before it is kept, and any value that does
// not come back as the source wrote it is a problem named by its file and JSON pointer: a field
// the record does not know, a list item it drops, or a value the format version cannot carry.
//
// A stage is {"stageNum": N, and the record's readable form (StageRecord::FromJson)}. In a phase's
// generator, "_fixedGenerateVec" and "_dropGenerateVec" may also be given as {"fill": id}: that
// preset id for every cell, or every drop row, of the phase. Stages must be numbered 101 to 115,
// 201 to 215, ... in file order, because the game finds a stage by that arithmetic.
class StagePacker {
public:
    struct Summary {
        int version = 0;
        size_t stages = 0;
        size_t languages = 0;
        size_t textSections = 0;
        size_t tuningSections = 0;
        size_t skipRecords = 0;
    };

    // The plain record bytes of the source.
    static bool BuildRecords(const StageSource& source, std::string& plain, Summary& summary,
                             std::string& error);
    // BuildRecords, then the whole file (header, zlib, AES), which is decoded and walked again as
    // the game would before it is returned.
    static bool BuildFile(const StageSource& source, std::string_view key, std::string_view iv,
                          std::string& file, Summary& summary, std::string& error);

    // The stage number the entry at a place of the list must have: 101 for place 0, 115 for 14,
    // 201 for 15.
    static int StageNumAt(size_t place);

private:
    // lastEventStage: the event stage (above 99999) packed last, 0 before the first.
    static bool PackStage(const SourceValue& item, int sequence, int version, DataReader& plain,
                          int& lastEventStage, std::string& error);
    static bool PackTexts(const SourceLanguage& language, DataReader& plain, std::string& error);
};
