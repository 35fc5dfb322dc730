#include "ui/LocalizedString.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/Util.h"
#include "engine/io/Log.h"
#include "ui/TextMisses.h"

namespace {

// Longest text and largest count a 16-bit count carries.
constexpr size_t kMaxCount = 32767;
// Smallest pair on file: two empty texts.
constexpr size_t kPairMinBytes = 4;
// Smallest section on file: an empty name and a pair count.
constexpr size_t kSectionMinBytes = 4;

constexpr std::string_view kTextSection = "text";
constexpr std::string_view kLobbyMissionSection = "mission_message1";
constexpr std::string_view kIngameMissionSection = "mission_message2";

// The table a section feeds, as a bit (0 for a section that is dropped).
unsigned TableBit(std::string_view name) {
    if (name.starts_with(kTextSection)) return 1;
    if (name.starts_with(kLobbyMissionSection)) return 2;
    if (name.starts_with(kIngameMissionSection)) return 4;
    return 0;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string FromFileText(std::string_view text) {
    return Util::GetReplaceNewLine(text);
}

std::string ToFileText(std::string_view text) {
    return ReplaceAll(text, "\n", "\\n");
}

// The text cut to what a 16-bit count carries, at a character boundary.
std::string_view Fit(std::string_view text) {
    if (text.size() <= kMaxCount) return text;
    size_t cut = kMaxCount;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    engine::Log::Warning("language block: a text of ", text.size(), " bytes was cut to ", cut);
    return text.substr(0, cut);
}

// A count that claims more entries than the bytes left could hold.
bool CountFits(int count, size_t entryBytes, const DataReader& reader) {
    return count <= 0 || static_cast<size_t>(count) * entryBytes <= reader.Remaining();
}

}  // namespace

namespace {

// Reads a language block from the reader's position, handing each section head (name, pair
// count) and each pair (id, text as on file) to the callbacks as views into the reader. False,
// logged, when a count does not fit or the block is cut short.
template <typename OnSection, typename OnPair>
bool WalkBlock(DataReader& reader, OnSection&& onSection, OnPair&& onPair) {
    const int sectionCount = reader.ReadShort();
    if (reader.overran()) return false;
    if (!CountFits(sectionCount, kSectionMinBytes, reader)) {
        engine::Log::Warning("language block: ", sectionCount, " sections do not fit the block");
        return false;
    }
    for (int s = 0; s < sectionCount; ++s) {
        const std::string_view name = reader.ReadUTF8View();
        const int pairCount = reader.ReadShort();
        if (reader.overran() || !CountFits(pairCount, kPairMinBytes, reader)) {
            engine::Log::Warning("language block: section \"", name, "\" does not fit the block");
            return false;
        }
        onSection(name, pairCount);
        for (int p = 0; p < pairCount; ++p) {
            const std::string_view id = reader.ReadUTF8View();
            const std::string_view value = reader.ReadUTF8View();
            onPair(id, value);
        }
        if (reader.overran()) {
            engine::Log::Warning("language block: section \"", name, "\" is cut short");
            return false;
        }
    }
    return true;
}

// WalkBlock's checks alone, with the tables the sections feed: the texts are only stepped over.
bool CheckBlock(DataReader& reader, unsigned& tables) {
    const int sectionCount = reader.ReadShort();
    if (reader.overran()) return false;
    if (!CountFits(sectionCount, kSectionMinBytes, reader)) {
        engine::Log::Warning("language block: ", sectionCount, " sections do not fit the block");
        return false;
    }
    const std::string_view block = reader.Bytes();
    for (int s = 0; s < sectionCount; ++s) {
        const std::string_view name = reader.ReadUTF8View();
        const int pairCount = reader.ReadShort();
        if (reader.overran() || !CountFits(pairCount, kPairMinBytes, reader)) {
            engine::Log::Warning("language block: section \"", name, "\" does not fit the block");
            return false;
        }
        tables |= TableBit(name);
        // Each pair is two texts, each an int16 byte count (negative: none) and its bytes. Each
        // step waits for the count before it, so the step is kept to a load and an add; the
        // checks against the bytes left are branches the processor predicts.
        const char* const data = block.data();
        const size_t end = block.size();
        size_t at = reader.Position();
        bool cut = false;
        for (size_t t = 2 * static_cast<size_t>(std::max(pairCount, 0)); t > 0; --t) {
            if (end - at < 2) [[unlikely]] {
                cut = true;
                break;
            }
            int16_t count;
            std::memcpy(&count, data + at, 2);
            at += 2;
            if (count < 0) [[unlikely]]
                continue;
            if (end - at < static_cast<size_t>(count)) [[unlikely]] {
                cut = true;
                break;
            }
            at += static_cast<size_t>(count);
        }
        if (cut) {
            engine::Log::Warning("language block: section \"", name, "\" is cut short");
            return false;
        }
        reader.SetPosition(at);
    }
    return true;
}

}  // namespace

std::optional<std::vector<LocalizedSection>> LocalizedString::ReadBlock(DataReader& reader) {
    std::vector<LocalizedSection> sections;
    const bool read = WalkBlock(
        reader,
        [&](std::string_view name, int pairCount) {
            LocalizedSection& section = sections.emplace_back();
            section.name = name;
            if (pairCount > 0) section.pairs.reserve(static_cast<size_t>(pairCount));
        },
        [&](std::string_view id, std::string_view value) {
            sections.back().pairs.push_back({std::string(id), FromFileText(value)});
        });
    if (!read) return std::nullopt;
    return sections;
}

void LocalizedString::WriteBlock(DataReader& writer, const std::vector<LocalizedSection>& sections) {
    const size_t sectionCount = std::min(sections.size(), kMaxCount);
    writer.WriteShort(static_cast<int>(sectionCount));
    for (size_t s = 0; s < sectionCount; ++s) {
        const LocalizedSection& section = sections[s];
        writer.WriteString(Fit(section.name));
        const size_t pairCount = std::min(section.pairs.size(), kMaxCount);
        writer.WriteShort(static_cast<int>(pairCount));
        for (size_t p = 0; p < pairCount; ++p) {
            writer.WriteString(Fit(section.pairs[p].id));
            writer.WriteString(Fit(ToFileText(section.pairs[p].value)));
        }
    }
}

void LocalizedString::Load(DataReader* reader) {
    if (!reader) return;
    // Blocks loaded before this one come first.
    Settle();
    // The whole block is checked first, so a damaged block changes no table; then it is read
    // again straight into the tables.
    const size_t start = reader->Position();
    if (!WalkBlock(
            *reader, [](std::string_view, int) {}, [](std::string_view, std::string_view) {}))
        return;
    const size_t end = reader->Position();
    reader->SetPosition(start);
    Fill(*reader);
    reader->SetPosition(end);
}

void LocalizedString::LoadShared(std::shared_ptr<const void> owner, std::string_view block) {
    DataReader reader = DataReader::Over(block);
    unsigned tables = 0;
    if (!CheckBlock(reader, tables)) return;
    // A block that feeds no table changes nothing.
    if (tables == 0) return;
    _waiting.push_back({std::move(owner), block.substr(0, reader.Position()), tables});
    // A section empties its table first, so a waiting block whose tables all have a section in
    // a later block no longer counts.
    unsigned later = 0;
    for (size_t i = _waiting.size(); i-- > 0;) {
        const unsigned own = _waiting[i].tables;
        if ((own & ~later) == 0) _waiting[i].tables = 0;
        later |= own;
    }
    std::erase_if(_waiting, [](const WaitingBlock& waiting) { return waiting.tables == 0; });
}

void LocalizedString::SettleWaiting() {
    std::vector<WaitingBlock> waiting = std::move(_waiting);
    _waiting.clear();
    for (const WaitingBlock& block : waiting) {
        DataReader reader = DataReader::Over(block.bytes);
        Fill(reader);
    }
}

void LocalizedString::Fill(DataReader& reader) {
    Table* table = nullptr;
    WalkBlock(
        reader,
        [&](std::string_view name, int pairCount) {
            table = nullptr;
            if (name.starts_with(kTextSection)) {
                table = &_localizedStringMap;
            } else if (name.starts_with(kLobbyMissionSection)) {
                table = &_lobbyMissionStringMap;
            } else if (name.starts_with(kIngameMissionSection)) {
                table = &_ingameMissionStringMap;
            }
            if (!table) return;
            // A section replaces its table, so of two sections feeding one table the later wins.
            table->clear();
            if (pairCount > 0) table->reserve(static_cast<size_t>(pairCount));
        },
        [&](std::string_view id, std::string_view value) {
            if (table) table->insert_or_assign(std::string(id), FromFileText(value));
        });
}

void LocalizedString::SetFallback(const std::vector<std::string_view>& blocks) {
    // Called at every read of the stage data file: from now on a lookup without a text is a miss
    // (also for a language without a block of its own).
    _textsRead = true;
    _fallbackStringMap.clear();
    for (std::string_view block : blocks) {
        DataReader check = DataReader::Over(block);
        unsigned tables = 0;
        if (!CheckBlock(check, tables)) continue;
        DataReader reader = DataReader::Over(block);
        bool main = false;
        WalkBlock(
            reader,
            [&](std::string_view name, int /*pairCount*/) {
                main = name.starts_with(kTextSection);
                if (main) _fallbackStringMap.clear();
            },
            [&](std::string_view id, std::string_view value) {
                if (main) _fallbackStringMap.insert_or_assign(std::string(id), FromFileText(value));
            });
    }
}

bool LocalizedString::IsFallbackText(const std::string& id) {
    Settle();
    return !_localizedStringMap.contains(id) && _fallbackStringMap.contains(id);
}

std::optional<std::string> LocalizedString::Format(std::string_view pattern,
                                                   const std::vector<std::string>& args) {
    return Util::FormatText(pattern, args);
}

std::string LocalizedString::GetString(const std::string& id, const std::vector<std::string>& args) {
    if (id.empty()) return "";
    Settle();
    auto it = _localizedStringMap.find(id);
    if (it == _localizedStringMap.end()) it = _fallbackStringMap.find(id);
    if (it == _fallbackStringMap.end()) {
        // Noted once texts are in: before the stage data file is read every id misses.
        if ((_textsRead || !_localizedStringMap.empty()) &&
            std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            TextMisses::Note(id);
        return FromFileText(id);
    }
    if (args.empty()) return it->second;
    return Format(it->second, args).value_or(it->second);
}

bool LocalizedString::ExistString(const std::string& id) {
    if (id.empty()) return false;
    Settle();
    return _localizedStringMap.contains(id) || _fallbackStringMap.contains(id);
}

std::string LocalizedString::GetLobbyMissionString(const std::string& id) {
    Settle();
    const auto it = _lobbyMissionStringMap.find(id);
    return it == _lobbyMissionStringMap.end() ? id : it->second;
}

std::string LocalizedString::GetIngameMissionString(const std::string& id,
                                                    const std::vector<std::string>& args) {
    Settle();
    const auto it = _ingameMissionStringMap.find(id);
    if (it == _ingameMissionStringMap.end()) return "";
    if (args.empty() || it->second.empty()) return it->second;
    return Format(it->second, args).value_or(it->second);
}

nlohmann::json LocalizedString::ToJson() {
    Settle();
    // Sorted by id, so a dump reads the same every time.
    auto sorted = [](const Table& table) {
        return std::map<std::string, std::string>(table.begin(), table.end());
    };
    return {{"_localizedStringMap", sorted(_localizedStringMap)},
            {"_lobbyMissionStringMap", sorted(_lobbyMissionStringMap)},
            {"_ingameMissionStringMap", sorted(_ingameMissionStringMap)}};
}

void LocalizedString::ResetForTests() {
    TextMisses::Clear();
    _waiting.clear();
    _localizedStringMap.clear();
    _lobbyMissionStringMap.clear();
    _ingameMissionStringMap.clear();
    _fallbackStringMap.clear();
    _textsRead = false;
}
