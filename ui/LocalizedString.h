#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/DataReader.h"
#include "engine/codec/JsonRecord.h"

// One text of a language block: its text id and the text.
struct LocalizedPair {
    std::string id;
    std::string value;
};
CODEC_RECORD(LocalizedPair, id, value)

// One section of a language block: its name and its pairs, in file order.
struct LocalizedSection {
    std::string name;
    std::vector<LocalizedPair> pairs;
};
CODEC_RECORD(LocalizedSection, name, pairs)

// The texts of the current language, by text id: a static store of three tables, filled from
// the language block of the stage data file.
//
// Language block (little-endian): an int16 section count (0 or less: no sections), then per
// section its name (int16 byte count and UTF-8 bytes), an int16 pair count and per pair the text
// id and the text. In a text, each backslash followed by "n" stands for a line feed. A section
// whose name begins with "text" fills the main table, "mission_message1" the lobby mission
// table, "mission_message2" the in-game mission table (each emptied first); other sections are
// read and dropped.
class LocalizedString {
public:
    // Loads a language block from the reader's position; nothing happens without a reader. A
    // damaged block (cut short, or a count that cannot fit the bytes left) changes nothing.
    static void Load(DataReader* reader);
    // The same for a block of bytes that `owner` keeps alive: the block is checked now (a
    // damaged block changes nothing) and read into the tables on the first lookup.
    static void LoadShared(std::shared_ptr<const void> owner, std::string_view block);
    // The English block of the same stage data file, read when the current language is another:
    // the stated fallback of every language for a text id its own block lacks (or of a language
    // without a block). Only its main ("text") sections count. Replaces the fallback of an earlier
    // read; an empty list (the current language is English) drops it. A damaged block is left out.
    static void SetFallback(const std::vector<std::string_view>& blocks);
    // Whether the text of an id comes from the fallback (the current language's table lacks it).
    static bool IsFallbackText(const std::string& id);
    // Reads a language block into its sections (texts with their line feeds); nullopt when the
    // block is damaged.
    static std::optional<std::vector<LocalizedSection>> ReadBlock(DataReader& reader);
    // Writes a language block that ReadBlock reads back to the same sections. Line feeds in the
    // texts are written as backslash and "n"; a text longer than 32767 bytes, or more than 32767
    // sections or pairs, is cut.
    static void WriteBlock(DataReader& writer, const std::vector<LocalizedSection>& sections);

    // The text of an id in the main table, else in the English fallback. A missing or empty id
    // gives the empty text; an id without a text in either gives the id itself with its
    // backslash-"n" sequences as line feeds. With
    // arguments, the placeholders {0}, {1}, ... are replaced by them; a text whose placeholders
    // do not fit the arguments is given unformatted.
    static std::string GetString(const std::string& id, const std::vector<std::string>& args = {});
    // False for a missing or empty id; else whether the main table or the fallback has it.
    static bool ExistString(const std::string& id);
    // The lobby mission text, or the id itself when it has none.
    static std::string GetLobbyMissionString(const std::string& id);
    // The in-game mission text (empty for an id without one), formatted as GetString formats.
    static std::string GetIngameMissionString(const std::string& id,
                                              const std::vector<std::string>& args = {});

    // The three tables, {"_localizedStringMap", "_lobbyMissionStringMap", "_ingameMissionStringMap"}.
    static nlohmann::json ToJson();
    // Empties the three tables (tests).
    static void ResetForTests();

private:
    using Table = std::unordered_map<std::string, std::string>;
    // The text with its placeholders filled, or nullopt when they do not fit the arguments.
    static std::optional<std::string> Format(std::string_view pattern, const std::vector<std::string>& args);
    // Reads a checked block into the tables.
    static void Fill(DataReader& reader);
    // Reads the blocks waiting for a lookup, in load order.
    static void Settle() {
        if (!_waiting.empty()) SettleWaiting();
    }
    static void SettleWaiting();

    struct WaitingBlock {
        std::shared_ptr<const void> owner;
        std::string_view bytes;
        // The tables its sections replace (one bit each).
        unsigned tables = 0;
    };
    static inline std::vector<WaitingBlock> _waiting;

    static inline Table _localizedStringMap;
    static inline Table _lobbyMissionStringMap;
    static inline Table _ingameMissionStringMap;
    // The English main texts, for ids the current language lacks (SetFallback).
    static inline Table _fallbackStringMap;
    // A stage data file has been read (its texts are in, whichever language has a block).
    static inline bool _textsRead = false;
};
