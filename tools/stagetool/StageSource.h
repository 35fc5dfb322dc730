#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Where a value of the stage source sits: its file and its JSON pointer inside that file.
struct SourceOrigin {
    std::filesystem::path file;
    std::string pointer;

    // The origin of a member or of a list item of this value.
    SourceOrigin Key(std::string_view key) const;
    SourceOrigin Index(size_t index) const;
    // The origin of a value below this one, given by a JSON pointer relative to it.
    SourceOrigin Below(std::string_view relativePointer) const;
    // "file: /pointer" (the pointer of the whole file is shown as "/").
    std::string Describe() const;
    // "file: /pointer: message".
    std::string Problem(std::string_view message) const;

    // One member name as a JSON pointer token ("~" and "/" escaped).
    static std::string EscapeToken(std::string_view key);
};

// One value of the source with its origin.
struct SourceValue {
    nlohmann::json value;
    SourceOrigin origin;
};

// The texts of one language: its code and its sections in source order.
struct SourceLanguage {
    std::string code;
    SourceOrigin origin;
    std::vector<SourceValue> sections;
};

// A whole stage source after its includes have been merged: the format version and the values
// that become records. Lists keep the order of the files (an included file before the file
// that includes it) and of the values inside each file.
struct StageSource {
    int version = 0;
    SourceOrigin versionOrigin;
    bool hasVersion = false;
    std::vector<SourceValue> stages;
    std::vector<SourceLanguage> texts;
    std::vector<SourceValue> tuning;
    std::vector<SourceValue> skip;
    // Every file read, in reading order.
    std::vector<std::filesystem::path> files;
};
