/*
 * Converts patch lists between their one-line JSON file form and SaveInfo, and derives the highest
 * lobby map number from entry names. Read fills a record field by field and gives up the whole of
 * it at the first bad one, so a caller never gets a partly read list. Write produces the form that
 * Read takes back.
 */
#include "content/PatchFileInfo.h"

#include <nlohmann/json.hpp>

#include "core/Util.h"
#include "engine/io/AssetKey.h"

using nlohmann::json;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// False only for a value of the wrong type. A missing or null field counts as fine and leaves out
// at its default, so a list without "_version" reads with an empty version.
bool TextField(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<SaveInfo> SaveInfo::Read(std::string_view bytes, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<SaveInfo> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Taken off before the blank test below, or a file holding just the mark and a line end would
    // not count as an empty list.
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    SaveInfo info;
    if (line.find_first_not_of(" \t") == std::string_view::npos) return info;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // turns into a refusal.
    const json root = json::parse(line, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return refuse("the patch list is not a JSON object");
    if (!TextField(root, "_version", info._version)) return refuse("\"_version\" is not a text");
    if (const auto id = root.find("_lastMapID"); id != root.end() && !id->is_null()) {
        if (!id->is_number_integer()) return refuse("\"_lastMapID\" is not a number");
        info._lastMapID = static_cast<int32_t>(id->get<int64_t>());
    }
    if (const auto list = root.find("_lstLocalPatch"); list != root.end() && !list->is_null()) {
        if (!list->is_array()) return refuse("\"_lstLocalPatch\" is not a list");
        for (const json& row : *list) {
            stFileInfo entry;
            if (!row.is_object() || !TextField(row, "_strFileName", entry._strFileName) ||
                !TextField(row, "_fileSize", entry._fileSize) ||
                !TextField(row, "_lastWriteTime", entry._lastWriteTime))
                return refuse("a patch-list entry is damaged");
            if (!engine::io::IsAssetKeyPath(entry._strFileName))
                return refuse("the patch-list name '" + entry._strFileName + "' is not a key path");
            info._lstLocalPatch.push_back(std::move(entry));
        }
    }
    return info;
}

std::string SaveInfo::Write() const {
    json list = json::array();
    for (const stFileInfo& entry : _lstLocalPatch)
        list.push_back({{"_strFileName", entry._strFileName},
                        {"_fileSize", entry._fileSize},
                        {"_lastWriteTime", entry._lastWriteTime}});
    const json root = {
        {"_version", _version}, {"_lastMapID", _lastMapID}, {"_lstLocalPatch", std::move(list)}};
    // dump() without an indent stays on one line and escapes line breaks inside texts; Read
    // depends on that, as it looks no further than the first line end.
    return std::string(kBom) + root.dump() + "\n";
}

int32_t SaveInfo::LastMapID(const std::vector<stFileInfo>& entries) {
    int32_t highest = 0;
    for (const stFileInfo& entry : entries) {
        if (entry._strFileName.find("spine/lobby/") == std::string::npos) continue;
        std::vector<std::string_view> parts;
        std::string_view name = entry._strFileName;
        size_t start = 0;
        while (true) {
            const size_t slash = name.find('/', start);
            parts.push_back(name.substr(start, slash == std::string_view::npos ? name.npos : slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        if (parts.size() < 3) continue;
        const std::string_view third = parts[2];
        // For "spine/lobby/12_a/b" the third part is "12_a", the text before '_' is "12" and the
        // result is at least 12. A part without '_' is taken whole, because substr with npos runs
        // to the end.
        highest =
            std::max(highest, static_cast<int32_t>(Util::StringToInt(third.substr(0, third.find('_')))));
    }
    return highest;
}
