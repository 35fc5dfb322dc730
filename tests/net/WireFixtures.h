#pragma once

// JSON made from a record's key list (WireTables.h): its defaults, a value for every key, and
// values that must not fill a key of a given type.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace wiretest {

// (key, type) in the order of the list.
using KeyList = std::vector<std::pair<std::string, std::string>>;

KeyList ParseKeyList(std::string_view keysText);

// The wire form of an unset field: "" for text, 0 for numbers, null for lists and maps.
nlohmann::json DefaultValue(std::string_view type);

// A value of the type that differs from its default; `salt` makes values differ from key to
// key. A long is beyond 32 bits; rows of payload records carry every key.
nlohmann::json SampleValue(std::string_view type, std::string_view salt);

// Values that a field of the type keeps its default on: other JSON types, numbers out of range,
// lists or maps with one bad element; and null, which reads as unset.
std::vector<nlohmann::json> RejectedValues(std::string_view type);

nlohmann::json DefaultObject(const KeyList& keys);
nlohmann::json SampleObject(const KeyList& keys, std::string_view salt);

}  // namespace wiretest
