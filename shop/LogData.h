#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The kinds of server log record.
enum class LogClassType : int { None = 0, ConnectLog = 1, GameLog = 2, ItemLog = 3, SocialLog = 4 };

// A server log record (connections, games, items, social actions): named int and text fields in
// a fixed order. Its list is every value as text in that order; its dictionary holds the fields
// the record's kind reports (some only when above 0 or not empty), in the same order. The base
// record has no fields and answers neither.
class LogData {
public:
    using Dictionary = std::vector<std::pair<std::string, std::string>>;

    virtual ~LogData() = default;

    std::optional<Dictionary> GetDictionary() const;
    std::optional<std::vector<std::string>> GetList() const;
    // Reads a record back from its encoded values: records are never read back, so it does
    // nothing.
    void UnLoadData(const std::string& /*encoded*/) {}

protected:
    // When a field enters the dictionary.
    enum class Shown { Always, AbovePositive, WhenNotEmpty };
    struct Field {
        const char* name;
        const int* number;        // null for a text field
        const std::string* text;  // null for an int field
        Shown shown;
    };
    static Field Int(const char* name, const int& value, Shown shown = Shown::Always) {
        return {name, &value, nullptr, shown};
    }
    static Field Text(const char* name, const std::string& value, Shown shown = Shown::Always) {
        return {name, nullptr, &value, shown};
    }
    // The record's fields in declaration order; none for the base.
    virtual std::vector<Field> Fields() const { return {}; }
    // "<prefix>key:value/key:value/..." over the dictionary.
    std::string Describe(const char* prefix) const;
};
