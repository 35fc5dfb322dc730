#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

class Settings;

// The program's arguments as flags and positional arguments.
// `--name value` and `--name=value` give a flag a value; a flag followed by another `--flag` or
// by the end has none (a boolean flag). A lone `--` ends the flags: everything after it is
// positional. Anything else, including `-x`, is positional. A repeated flag keeps its last value.
// Every flag is kept, known or not; names are asked for without the dashes ("frames").
class CommandLine {
public:
    CommandLine() = default;
    // argv[0] is the program and is not an argument.
    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(const std::vector<std::string>& arguments);

    bool Has(std::string_view name) const;
    // Empty for a missing or a boolean flag; `--name=` gives an empty text.
    std::optional<std::string> Value(std::string_view name) const;
    // Every value a repeated flag was given, in order (its boolean uses left out).
    std::vector<std::string> Values(std::string_view name) const;
    // Empty when absent, boolean, or not a whole decimal number that fits.
    std::optional<std::int64_t> IntValue(std::string_view name) const;
    const std::vector<std::string>& Positional() const { return positional_; }
    std::vector<std::string> FlagNames() const;

private:
    void Parse(const std::vector<std::string>& arguments);

    std::map<std::string, std::optional<std::string>, std::less<>> flags_;
    std::map<std::string, std::vector<std::string>, std::less<>> values_;
    std::vector<std::string> positional_;
};

// What a tool's flag takes: nothing (a switch), a value that must be there and not empty, or an
// optional value (`--headless` or `--headless=false`).
enum class FlagKind : int { Switch = 0, Value = 1, OptionalValue = 2 };

struct FlagSpec {
    std::string_view name;  // without the dashes
    FlagKind kind = FlagKind::Switch;
};

// The flags ApplyStandardOverrides reads, for the tables of the tools that apply them.
std::span<const FlagSpec> StandardFlags();

// The first thing wrong with the flags against the tables of what a tool knows: an unknown flag,
// a flag whose value is missing or empty, or a switch given a value. Empty when all is well.
// Tools answer a problem with the reason and their usage, and exit 2.
std::optional<std::string> CheckFlags(const CommandLine& commandLine,
                                      std::initializer_list<std::span<const FlagSpec>> tables);

// Reads a whole decimal integer ("42", "-7", "+3"); empty for anything else.
std::optional<std::int64_t> ParseInt64(std::string_view text);

struct OverrideResult {
    bool ok = true;
    std::string message;  // why it failed; empty on success
    explicit operator bool() const { return ok; }
};

// Applies the standard flags, in this order:
//   --assets DIR       packaged assets folder
//   --settings FILE    loads FILE; without it the packaged settings.json is loaded, unless the
//                      settings were loaded already
//   --data-dir DIR     persistent folder (the cache goes to DIR/cache)
//   --server URL       "server.override", the entry server used instead of the per-target one
//   --ca-file FILE     "caFile"
//   --seed N           "seed"
//   --headless         "headless": true (also --headless=true|false)
//   --frames N         "frames" (N >= 0)
//   --trace FILE       "trace"
//   --log-level L      "logLevel" (debug, info, warning, error, off)
// and finally sets engine::Log's level from "logLevel" when it is set. Every value is checked
// before anything changes; a malformed value (or a --settings file that cannot be loaded) gives
// a failed result whose message says which flag and why, and is logged as an error.
OverrideResult ApplyStandardOverrides(const CommandLine& commandLine, Settings& settings);

}  // namespace engine::io
