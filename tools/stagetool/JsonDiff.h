#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Compares what a source says with what a record holds, to find values that a record did not
// keep: members it does not know, list items it dropped, values it changed.
class JsonDiff {
public:
    struct Difference {
        // JSON pointer of the value, relative to the compared values.
        std::string pointer;
        // What differs: "is not a field of the record", "holds 3 items; 2 are kept", "reads as 7".
        std::string message;
    };

    // The first place where a value written in `wanted` is not found in `held`. Members absent
    // from `wanted` and nulls in it are not compared; lists must match item by item.
    static std::optional<Difference> FirstMissing(const nlohmann::json& wanted, const nlohmann::json& held);

    // A value written out for a message, cut to a readable length.
    static std::string Brief(const nlohmann::json& value);
};
