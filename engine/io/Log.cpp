#include "engine/io/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

LogLevel LogLevelFromText(std::string_view text) {
    if (text == "debug") return LogLevel::Debug;
    if (text == "info") return LogLevel::Info;
    if (text == "warning" || text == "warn") return LogLevel::Warning;
    if (text == "error") return LogLevel::Error;
    if (text == "off") return LogLevel::Off;
    return LogLevel::Info;
}

std::string_view LogLevelText(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "info";
}

void Log::SetLevel(LogLevel level) {
    level_ = level;
}
LogLevel Log::Level() {
    return level_;
}
void Log::SetSink(Sink sink) {
    SinkSlot() = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (!Enabled(level)) return;
    if (auto& sink = SinkSlot()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelText(level).size()),
                 LogLevelText(level).data(), static_cast<int>(message.size()), message.data());
}

}  // namespace engine
