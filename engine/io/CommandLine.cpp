/*
 * Splits program arguments into flags and positional texts, checks them against tables of known
 * flags, and carries the standard ones over into the settings. Parse fills flags_ with the last
 * value of each flag and values_ with all of them in order, and the query methods read only these.
 * CheckFlags looks at names and at whether a value is present; ApplyStandardOverrides checks the
 * values' contents, then sets folders, settings and log level in an order that matters.
 */
#include "engine/io/CommandLine.h"

#include <charconv>
#include <filesystem>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"

namespace engine::io {

namespace {

// A lone "--" is too short to count, and a single dash does not either, so "-5" can be a flag's
// value.
bool IsFlag(std::string_view argument) {
    return argument.size() > 2 && argument.substr(0, 2) == "--";
}

std::string_view StripDashes(std::string_view name) {
    if (name.substr(0, 2) == "--") name.remove_prefix(2);
    return name;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    return std::nullopt;
}

bool IsLogLevelText(std::string_view text) {
    for (const std::string_view level : {"debug", "info", "warning", "warn", "error", "off"}) {
        if (text == level) return true;
    }
    return false;
}

}  // namespace

// std::from_chars takes '-' but no '+', so one '+' is removed first and "++5" is refused. The
// whole text must be used up: "12x" gives nullopt, as does a number outside 64 bits.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

CommandLine::CommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        if (argv[i]) arguments.emplace_back(argv[i]);
    }
    Parse(arguments);
}

CommandLine::CommandLine(const std::vector<std::string>& arguments) {
    Parse(arguments);
}

void CommandLine::Parse(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Everything after a bare "--" is positional, even texts that begin with dashes.
        if (argument == "--") {
            positional_.insert(positional_.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               arguments.end());
            return;
        }
        if (!IsFlag(argument)) {
            positional_.emplace_back(argument);
            continue;
        }
        const std::string_view body = argument.substr(2);
        if (const auto equals = body.find('='); equals != std::string_view::npos) {
            // A repeated flag overwrites here but adds to values_: after "--a=1 --a=2", Value
            // gives "2" and Values gives both. "--a=" stores an empty text, which differs from no
            // value.
            flags_[std::string(body.substr(0, equals))] = std::string(body.substr(equals + 1));
            values_[std::string(body.substr(0, equals))].emplace_back(body.substr(equals + 1));
        } else if (i + 1 < arguments.size() && !IsFlag(arguments[i + 1]) && arguments[i + 1] != "--") {
            // The next argument is used up as the value, so "--headless file" makes "file" the
            // value of headless; "--headless -- file" keeps it positional. The line below relies
            // on i having moved.
            flags_[std::string(body)] = arguments[++i];
            values_[std::string(body)].push_back(arguments[i]);
        } else {
            // A bare flag clears the value an earlier one left in flags_, while values_ keeps it.
            flags_[std::string(body)] = std::nullopt;
        }
    }
}

bool CommandLine::Has(std::string_view name) const {
    return flags_.find(StripDashes(name)) != flags_.end();
}

// Gives nullopt both for an absent flag and for one without a value; Has tells them apart.
std::optional<std::string> CommandLine::Value(std::string_view name) const {
    const auto it = flags_.find(StripDashes(name));
    return it == flags_.end() ? std::nullopt : it->second;
}

std::vector<std::string> CommandLine::Values(std::string_view name) const {
    const auto it = values_.find(StripDashes(name));
    return it == values_.end() ? std::vector<std::string>() : it->second;
}

// Absent, without a value and not a whole number all give nullopt.
std::optional<std::int64_t> CommandLine::IntValue(std::string_view name) const {
    const auto value = Value(name);
    return value ? ParseInt64(*value) : std::nullopt;
}

std::vector<std::string> CommandLine::FlagNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : flags_)
        names.push_back(name);
    return names;
}

std::span<const FlagSpec> StandardFlags() {
    // Static storage keeps the returned span valid after the call.
    static constexpr FlagSpec kFlags[] = {
        {"settings", FlagKind::Value},         {"assets", FlagKind::Value},  {"data-dir", FlagKind::Value},
        {"server", FlagKind::Value},           {"ca-file", FlagKind::Value}, {"seed", FlagKind::Value},
        {"frames", FlagKind::Value},           {"trace", FlagKind::Value},   {"log-level", FlagKind::Value},
        {"headless", FlagKind::OptionalValue},
    };
    return kFlags;
}

std::optional<std::string> CheckFlags(const CommandLine& commandLine,
                                      std::initializer_list<std::span<const FlagSpec>> tables) {
    for (const std::string& name : commandLine.FlagNames()) {
        const FlagSpec* spec = nullptr;
        for (const std::span<const FlagSpec> table : tables) {
            for (const FlagSpec& entry : table) {
                // The search goes on after a match, so when several tables hold the name, the last
                // entry decides.
                if (entry.name == name) spec = &entry;
            }
        }
        if (!spec) return "unknown option --" + name;
        const std::optional<std::string> value = commandLine.Value(name);
        // Both "--seed" and "--seed=" fail here. OptionalValue entries pass either way.
        if (spec->kind == FlagKind::Value && (!value || value->empty()))
            return "--" + name + " needs a value";
        if (spec->kind == FlagKind::Switch && value)
            return "--" + name + " takes no value, got '" + *value + "'";
    }
    return std::nullopt;
}

OverrideResult ApplyStandardOverrides(const CommandLine& commandLine, Settings& settings) {
    const auto fail = [](std::string message) {
        Log::Error("command line: ", message);
        return OverrideResult{false, std::move(message)};
    };
    // A flag that is present must carry a non-empty text.
    std::string missing;
    // Remembers only the first flag without a text, so the reads below can all run before the
    // single check after them.
    const auto text = [&](std::string_view name) -> std::optional<std::string> {
        if (!commandLine.Has(name)) return std::nullopt;
        auto value = commandLine.Value(name);
        if (!value || value->empty()) {
            if (missing.empty()) missing = "--" + std::string(name) + " needs a value";
            return std::nullopt;
        }
        return value;
    };

    const auto settingsFile = text("settings");
    const auto assets = text("assets");
    const auto dataDir = text("data-dir");
    const auto server = text("server");
    const auto caFile = text("ca-file");
    const auto seedText = text("seed");
    const auto framesText = text("frames");
    const auto trace = text("trace");
    const auto logLevel = text("log-level");
    if (!missing.empty()) return fail(missing);

    std::optional<std::int64_t> seed;
    if (seedText) {
        seed = ParseInt64(*seedText);
        if (!seed) return fail("--seed needs a whole number, got '" + *seedText + "'");
    }
    std::optional<std::int64_t> frames;
    if (framesText) {
        frames = ParseInt64(*framesText);
        // Zero frames is allowed, a negative count is not; the seed may be negative.
        if (!frames || *frames < 0) {
            return fail("--frames needs a whole number of frames (0 or more), got '" + *framesText + "'");
        }
    }
    std::optional<bool> headless;
    if (commandLine.Has("headless")) {
        const auto value = commandLine.Value("headless");
        // A bare flag means true. The result is empty only when a given text does not parse, so
        // reading *value in the message below is valid.
        headless = value ? ParseBool(*value) : true;
        if (!headless) return fail("--headless takes no value or true/false, got '" + *value + "'");
    }
    if (logLevel && !IsLogLevelText(*logLevel)) {
        return fail("--log-level needs one of debug, info, warning, error, off; got '" + *logLevel + "'");
    }
    // The command line's level holds from here on, so loading the settings already logs by it.
    if (logLevel) Log::SetLevel(LogLevelFromText(*logLevel));
    // Checked before any settings are loaded or folders changed; a failure here leaves only the
    // log level altered.
    if (assets && !std::filesystem::is_directory(*assets)) {
        return fail("--assets: '" + *assets + "' is not a folder");
    }

    if (settingsFile && !settings.Load(*settingsFile)) {
        return fail("--settings: could not load '" + *settingsFile + "'");
    }
    // The packaged folder is set before LoadPackaged, so it is already in force for that call.
    // Packaged settings are loaded only when no file was named and none are loaded yet.
    if (assets) Folders::SetPackaged(*assets);
    if (!settingsFile && !settings.Loaded()) settings.LoadPackaged();
    if (dataDir) Folders::SetPersistent(*dataDir);

    // Written after loading, so that the command line wins over the values in the settings file.
    if (server) settings.Set("server.override", *server);
    if (caFile) settings.Set("caFile", *caFile);
    if (seed) settings.Set("seed", *seed);
    if (headless) settings.Set("headless", *headless);
    if (frames) settings.Set("frames", *frames);
    if (trace) settings.Set("trace", *trace);
    if (logLevel) settings.Set("logLevel", *logLevel);

    // The level may come from the loaded settings as well. One from the command line was checked
    // above, so the warning concerns a text from the settings, and the present level then stays.
    if (settings.Has("logLevel")) {
        const std::string level = settings.GetString("logLevel");
        if (IsLogLevelText(level)) {
            Log::SetLevel(LogLevelFromText(level));
        } else {
            Log::Warning("settings: unknown logLevel '", level, "'; keeping ", LogLevelText(Log::Level()));
        }
    }
    return {};
}

}  // namespace engine::io
