#pragma once

#include <string>
#include <vector>

#include "engine/io/Log.h"

// Keeps what the record readers and writers log while the tool asks them about a value, so the
// tool can say where a value is wrong and quote their reason once, instead of letting each try
// print its own line. While one is alive every log line is kept; afterwards lines go where they
// went before (stderr, or the sink given to SetOuterSink).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The first line kept, or empty.
    std::string First() const { return lines_.empty() ? std::string() : lines_.front(); }
    void Clear() { lines_.clear(); }

    // The sink in use outside a capture (empty: stderr). Tests that watch the log set it.
    static void SetOuterSink(engine::Log::Sink sink);

private:
    static engine::Log::Sink& Outer();

    std::vector<std::string> lines_;
};
