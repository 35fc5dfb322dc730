#pragma once

#include <string_view>

#include "core/DataReader.h"
#include "core/StageDataManager.h"

// The two versions that gate optional fields of the stage and phase records: the version of
// the stage data file and the version of the stage record (set from the record's wrapper).
// Readers and writers of the records take one, so a record is written under exactly the tests
// it is read with.
struct StageFormat {
    int fileVersion = 0;
    int recordVersion = 0;

    // The file version is at least v.
    bool IsVersion(VersionList v) const { return fileVersion >= static_cast<int>(v); }
    // The record version is at least v.
    bool IsSubVersion(VersionList v) const { return recordVersion >= static_cast<int>(v); }

    // The versions StageDataManager holds for the file being read (both 0 without a world).
    static StageFormat Current();
};

// Writes a text as DataReader::ReadUTF8 reads it. A text longer than a 16-bit count carries is
// cut at the last whole UTF-8 character that fits.
void WriteRecordText(DataReader& writer, std::string_view text);
