/*
 * Builds default, sample and bad JSON values from the text of a type. The value functions match
 * the plain types first, peel one list or map layer with Inner and recurse on the rest; a payload
 * name goes through RowKeys to the object functions, which call the value functions again for
 * every key. The recursion ends because the payload records in the table hold just texts, numbers
 * and maps of those.
 */
#include "WireFixtures.h"

#include <cstdint>
#include <stdexcept>

#include "WireTables.h"

namespace wiretest {
namespace {

using nlohmann::json;

// "list<X>" -> "X" when `type` has that form.
bool Inner(std::string_view type, std::string_view prefix, std::string_view& inner) {
    if (type.size() <= prefix.size() + 1 || type.substr(0, prefix.size()) != prefix || type.back() != '>')
        return false;
    // Cuts just the last '>', so nesting survives: "map<list<int>>" gives "list<int>". The result
    // is a view into the caller's text.
    inner = type.substr(prefix.size(), type.size() - prefix.size() - 1);
    return true;
}

// Hashes the salt into 1..100000; the + 1 keeps the result off 0, the default. "a1" gives 97, then
// 97 * 31 + 49 = 3056, so 3057.
int SaltNumber(std::string_view salt) {
    int sum = 0;
    for (const char c : salt)
        sum = (sum * 31 + static_cast<unsigned char>(c)) % 100000;
    return sum + 1;
}

KeyList RowKeys(std::string_view type) {
    const std::string keysText = RecordKeysText(type);
    // RecordKeysText also knows requests and replies; the prefix test keeps those from being used
    // as a field's type.
    if (keysText.empty() || type.substr(0, 2) != "P_")
        throw std::logic_error("unknown wire type " + std::string(type));
    return ParseKeyList(keysText);
}

}  // namespace

KeyList ParseKeyList(std::string_view keysText) {
    KeyList keys;
    while (!keysText.empty()) {
        const auto end = keysText.find(' ');
        const auto item = keysText.substr(0, end);
        const auto colon = item.find(':');
        if (colon == std::string_view::npos) throw std::logic_error("bad key list item " + std::string(item));
        keys.emplace_back(std::string(item.substr(0, colon)), std::string(item.substr(colon + 1)));
        // npos + 1 wraps to 0, so without the npos case the last item would be parsed forever.
        keysText = end == std::string_view::npos ? std::string_view() : keysText.substr(end + 1);
    }
    return keys;
}

json DefaultValue(std::string_view type) {
    std::string_view inner;
    if (type == "text") return "";
    if (type == "int" || type == "long") return 0;
    if (Inner(type, "list<", inner) || Inner(type, "map<", inner)) return nullptr;
    return DefaultObject(RowKeys(type));
}

json SampleValue(std::string_view type, std::string_view salt) {
    std::string_view inner;
    const std::string s(salt);
    if (type == "text") return s + "-text";
    if (type == "int") return SaltNumber(salt);
    if (type == "long") return std::int64_t{5'000'000'000} + SaltNumber(salt);
    if (Inner(type, "list<", inner))
        return json::array({SampleValue(inner, s + "0"), SampleValue(inner, s + "1")});
    if (Inner(type, "map<", inner))
        return json{{"k1", SampleValue(inner, s + "1")}, {"k2", SampleValue(inner, s + "2")}};
    return SampleObject(RowKeys(type), salt);
}

std::vector<json> RejectedValues(std::string_view type) {
    std::string_view inner;
    if (type == "text") return {7, true, json::array({"a"}), json{{"a", "b"}}, nullptr};
    if (type == "int")
        return {"7", 7.5, true, std::int64_t{3'000'000'000}, std::int64_t{-3'000'000'000}, nullptr};
    // 18e18 fits an unsigned 64-bit number but is above the signed maximum of about 9.2e18.
    if (type == "long") return {"7", 7.5, true, std::uint64_t{18'000'000'000'000'000'000u}, nullptr};
    if (Inner(type, "list<", inner)) {
        // The mixed array has one good element before the bad one: list<int> gets [98, "7"].
        return {"x", 1, json{{"k", SampleValue(inner, "k")}},
                json::array({SampleValue(inner, "a"), RejectedValues(inner).front()}), nullptr};
    }
    if (Inner(type, "map<", inner)) {
        return {"x", 1, json::array({SampleValue(inner, "a")}),
                json{{"a", SampleValue(inner, "a")}, {"b", RejectedValues(inner).front()}}, nullptr};
    }
    // Called for its throw on an unknown name; the keys are dropped.
    RowKeys(type);  // a known row
    return {"row", 1, json::array()};
}

json DefaultObject(const KeyList& keys) {
    json out = json::object();
    for (const auto& [key, type] : keys)
        out[key] = DefaultValue(type);
    return out;
}

json SampleObject(const KeyList& keys, std::string_view salt) {
    json out = json::object();
    for (const auto& [key, type] : keys)
        out[key] = SampleValue(type, std::string(salt) + "." + key);
    return out;
}

}  // namespace wiretest
