#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A made-up stage data file written with the game's own record writers, for the fuzz corpus
// and the decode benchmark when no packaged file is there.
//
// It holds a version record, a language block for every language of the game, a tuning record
// with every section kind, a skip record and `chapters` × 15 stage records: plain and wrapped
// records of record versions 0, 4, 5 and 6, one to three sub-stages with sub-stage rules, every
// game mode, goal and limit kind, one to three phases of every generator kind with presets of
// both forms and every cell block. The content follows from the seed alone.
namespace stagedata_sample {

struct SampleOptions {
    int chapters = 20;
    // The file version of the header and of the version record.
    int fileVersion = 4;
    uint32_t seed = 20261227;
};

// The plain (decrypted) record bytes.
std::string MakePlainRecords(const SampleOptions& options = {});

// The whole file: header, then zlib(AES-128-CBC(plain records)). None when the key or IV is not
// 16 bytes.
std::optional<std::string> MakeFile(std::string_view key, std::string_view iv,
                                    const SampleOptions& options = {});

}  // namespace stagedata_sample
