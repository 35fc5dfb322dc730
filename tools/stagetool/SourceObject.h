#pragma once

#include <climits>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/stagetool/StageSource.h"

// Strict reading of one JSON object of the stage source. A field that is absent keeps the value it
// has; a field of the wrong type or out of range is a problem, and so is a member the reader never
// asked for (a misspelt field would otherwise be dropped without a word). The first problem is
// written to the error text, as "file: /pointer: what is wrong", and every later read is refused.
class SourceObject {
public:
    // Longest text a 16-bit byte count of the stage data file carries.
    static constexpr size_t kMaxTextBytes = 32767;

    SourceObject(const nlohmann::json& json, SourceOrigin origin, std::string& error);

    bool ok() const { return ok_; }
    const SourceOrigin& origin() const { return origin_; }
    const nlohmann::json& json() const { return json_; }

    // The member, or null when absent; either way the name counts as a field of this object.
    const nlohmann::json* Find(std::string_view key);
    bool Has(std::string_view key) const;

    bool Int(std::string_view key, int& out, long long min = INT_MIN, long long max = INT_MAX);
    bool Bool(std::string_view key, bool& out);
    bool Text(std::string_view key, std::string& out);
    bool Number(std::string_view key, double& out);
    bool IntList(std::string_view key, std::vector<int>& out, long long min = INT_MIN,
                 long long max = INT_MAX);
    // The member must be present.
    bool Require(std::string_view key);
    // The list member (null when absent); a member that is not a list is a problem.
    const nlohmann::json* List(std::string_view key);
    // A problem at a member of this object, or at the object itself for an empty key.
    bool Fail(std::string_view key, std::string_view message);
    // Checks that every member was read; call after the last read.
    bool Finish();

    // The same checks on a value outside an object.
    static bool ReadInt(const nlohmann::json& value, const SourceOrigin& origin, long long min, long long max,
                        int& out, std::string& error);
    static bool ReadText(const nlohmann::json& value, const SourceOrigin& origin, std::string& out,
                         std::string& error);
    static bool IsObject(const nlohmann::json& value, const SourceOrigin& origin, std::string& error);

private:
    const nlohmann::json& json_;
    SourceOrigin origin_;
    std::string& error_;
    bool ok_ = true;
    // Every member asked for, present or not.
    std::set<std::string, std::less<>> known_;
};
