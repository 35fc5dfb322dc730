#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Text form of a level ("debug", "info", "warning", "error", "off"); unknown text reads as Info.
LogLevel LogLevelFromText(std::string_view text);
std::string_view LogLevelText(LogLevel level);

// One process-wide log. Lines go to stderr unless a sink is set (tests capture them).
// Never pass secrets (tokens, keys, passwords) to it.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Inline, so a line below the level costs one comparison and formats nothing.
    static bool Enabled(LogLevel level) { return level >= level_ && level != LogLevel::Off; }

    // Replaces the output; an empty sink restores stderr.
    static void SetSink(Sink sink);

    static void Write(LogLevel level, std::string_view message);

    // Observers see every line written (beside the sink), from whichever thread writes it; an
    // observer must be safe to call from any thread. A line an observer writes itself is not
    // shown to the observers again.
    static uint64_t AddObserver(Sink observer);
    static void RemoveObserver(uint64_t id);

    template <class... Args>
    static void Debug(const Args&... args) {
        Format(LogLevel::Debug, args...);
    }
    template <class... Args>
    static void Info(const Args&... args) {
        Format(LogLevel::Info, args...);
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Format(LogLevel::Warning, args...);
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Format(LogLevel::Error, args...);
    }

private:
    static inline LogLevel level_ = LogLevel::Info;

    template <class... Args>
    static void Format(LogLevel level, const Args&... args) {
        if (!Enabled(level)) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

}  // namespace engine
