/*
 * Redirects the engine's log into a list for an object's lifetime; the destructor then installs
 * the shared outer sink again.
 */
#include "tools/stagetool/LogCapture.h"

LogCapture::LogCapture() {
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    engine::Log::SetSink(Outer());
}

void LogCapture::SetOuterSink(engine::Log::Sink sink) {
    Outer() = std::move(sink);
    engine::Log::SetSink(Outer());
}

engine::Log::Sink& LogCapture::Outer() {
    static engine::Log::Sink sink;
    return sink;
}
