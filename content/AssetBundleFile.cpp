/*
 * Packs assets into one byte string and unpacks them again, refusing the whole input at the first
 * fault. Write puts a complete index before the payloads; Read walks that index, proves that its
 * sizes account for the remaining bytes, and only then cuts out each payload. CheckEntry turns
 * each cut payload into its usable form before it enters the result map. A caller therefore gets
 * either a full map or nothing, with the reason in why.
 */
#include "content/AssetBundleFile.h"

#include "core/DataReader.h"
#include "engine/io/AssetKey.h"

namespace {

constexpr std::string_view kMagic = "CPAB";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The result is false in each case, so a caller can store its reason and fail in a single return;
// a null why drops the reason.
bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// Changes the asset in place: images and sounds keep their bytes, while data and object entries
// are parsed into json and their bytes cleared.
bool CheckEntry(ContentAsset& asset, std::string* why) {
    switch (asset.kind) {
        case ContentAsset::Kind::Image:
            if (!asset.bytes.starts_with(kPngSignature))
                return Fail(why, "entry " + asset.name + " is not a PNG");
            return true;
        case ContentAsset::Kind::Sound:
            // The size test comes first so that both tags lie inside the bytes: RIFF at 0 to 3, a
            // length at 4 to 7, WAVE at 8 to 11, 12 in all.
            if (asset.bytes.size() < 12 || asset.bytes.compare(0, 4, "RIFF") != 0 ||
                asset.bytes.compare(8, 4, "WAVE") != 0)
                return Fail(why, "entry " + asset.name + " is not a WAV");
            return true;
        case ContentAsset::Kind::Data:
            // The last argument turns parse exceptions off, so broken text yields a discarded
            // value that the next line can test.
            asset.json = nlohmann::json::parse(asset.bytes, nullptr, false);
            if (asset.json.is_discarded()) return Fail(why, "entry " + asset.name + " is not JSON");
            asset.bytes.clear();
            return true;
        case ContentAsset::Kind::Object: {
            const nlohmann::json object = nlohmann::json::parse(asset.bytes, nullptr, false);
            const auto builder = object.is_object() ? object.find("builder") : object.end();
            if (object.is_discarded() || !object.is_object() || builder == object.end() ||
                !builder->is_string() || !engine::io::IsAssetKey(builder->get<std::string>()))
                return Fail(why, "entry " + asset.name + " names no builder");
            asset.builder = builder->get<std::string>();
            // An object without "data" gets null here, which matches Write leaving the key out
            // when json is null.
            asset.json = object.value("data", nlohmann::json());
            asset.bytes.clear();
            return true;
        }
    }
    return Fail(why, "entry " + asset.name + " has an unknown kind");
}

}  // namespace

std::string AssetBundleFile::Write(const std::vector<ContentAsset>& entries) {
    DataReader out;
    out.WriteBytes(kMagic);
    out.WriteInt(kVersion);
    out.WriteInt(static_cast<int32_t>(entries.size()));
    // Payloads are held back until the index is complete, because each size must be written ahead
    // of the first payload byte.
    std::vector<std::string> payloads;
    payloads.reserve(entries.size());
    for (const ContentAsset& entry : entries) {
        std::string payload = entry.bytes;
        // Data is written from json and not from bytes, since CheckEntry leaves bytes empty on an
        // entry that was read.
        if (entry.kind == ContentAsset::Kind::Data) payload = entry.json.dump();
        if (entry.kind == ContentAsset::Kind::Object) {
            nlohmann::json object = {{"builder", entry.builder}};
            if (!entry.json.is_null()) object["data"] = entry.json;
            payload = object.dump();
        }
        out.WriteString(entry.name);
        out.WriteByte(static_cast<int>(entry.kind));
        out.WriteInt(static_cast<int32_t>(payload.size()));
        payloads.push_back(std::move(payload));
    }
    for (const std::string& payload : payloads)
        out.WriteBytes(payload);
    return out.TakeBuffer();
}

std::optional<ContentAssetMap> AssetBundleFile::Read(std::string_view bytes, std::string* why) {
    // The fixed header takes 12 bytes: 4 for the magic, 4 for the version and 4 for the count. A
    // bundle with no entries is exactly that long and reads as an empty map.
    if (bytes.size() < 12 || bytes.substr(0, 4) != kMagic) {
        Fail(why, "no bundle header");
        return std::nullopt;
    }
    DataReader in = DataReader::Over(bytes);
    in.ReadBytesView(4);
    if (const int version = in.ReadInt(); version != kVersion) {
        Fail(why, "format version " + std::to_string(version) + " is not " + std::to_string(kVersion));
        return std::nullopt;
    }
    const int32_t count = in.ReadInt();
    if (count < 0 || count > kMaxEntries) {
        Fail(why, "entry count " + std::to_string(count) + " is out of range");
        return std::nullopt;
    }
    struct IndexEntry {
        ContentAsset asset;
        int64_t size = 0;
    };
    std::vector<IndexEntry> index;
    index.reserve(static_cast<size_t>(count));
    // Summed in 64 bits: two entries of 2,000,000,000 bytes each would already overflow an int32.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        IndexEntry entry;
        entry.asset.name = in.ReadUTF8();
        const int kind = in.ReadByte();
        entry.size = in.ReadInt();
        // Tested before the fields just read are used, as a read past the end gives no real value.
        if (in.overran()) {
            Fail(why, "the index is cut short");
            return std::nullopt;
        }
        // The kind is limited to 1 to 4 before the cast below, so only known kinds reach
        // CheckEntry.
        if (!engine::io::IsAssetKey(entry.asset.name) || entry.size < 0 || kind < 1 || kind > 4) {
            Fail(why, "index entry " + std::to_string(i) + " is damaged");
            return std::nullopt;
        }
        entry.asset.kind = static_cast<ContentAsset::Kind>(kind);
        total += entry.size;
        index.push_back(std::move(entry));
    }
    const size_t bodyStart = in.Position();
    // The sizes must fill the rest exactly. With entries of 10 and 5 bytes, 15 must follow the
    // index; the first is then cut at bodyStart and the second at bodyStart + 10, and neither cut
    // can run past the end.
    if (bodyStart > bytes.size() || static_cast<int64_t>(bytes.size() - bodyStart) != total) {
        Fail(why, "the entries hold " +
                      std::to_string(bodyStart > bytes.size() ? 0 : bytes.size() - bodyStart) +
                      " bytes, the index says " + std::to_string(total));
        return std::nullopt;
    }
    ContentAssetMap assets;
    size_t at = bodyStart;
    for (IndexEntry& entry : index) {
        entry.asset.bytes = std::string(bytes.substr(at, static_cast<size_t>(entry.size)));
        at += static_cast<size_t>(entry.size);
        if (!CheckEntry(entry.asset, why)) return std::nullopt;
        // Copied because the asset is moved into the map on the next line, while the name is still
        // needed as key and for the reason.
        const std::string name = entry.asset.name;
        if (!assets.emplace(name, std::make_shared<const ContentAsset>(std::move(entry.asset))).second) {
            Fail(why, "entry " + name + " is listed twice");
            return std::nullopt;
        }
    }
    return assets;
}
