#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Finds where a readable record is wrong. The record readers (StageRecord::FromJson and the rest)
// refuse a bad value and name its field, but not where in the record it sits. An absent field
// keeps its default, so taking the bad value out lets the record read: this walks down from the
// whole record, each time into the member or item whose removal lets the read succeed (or fail
// for another reason), trying first the members that bear the field's name.
class RecordBlame {
public:
    // The reader's reason for refusing a value, or nullopt when it reads.
    using Reader = std::function<std::optional<std::string>(const nlohmann::json&)>;

    // The JSON pointer (relative to value) of the smallest part that the failure comes from.
    static std::string Locate(const nlohmann::json& value, const Reader& read);

    // The field named in a reader's reason ('field "_goalTurn" is ...'), or empty.
    static std::string FieldOf(const std::string& reason);
};
