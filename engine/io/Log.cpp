/*
 * Filters lines by level and passes each one that gets through first to the observers, then to the
 * sink, or to stderr when no sink is set. The sink and the observer list live in function-local
 * statics, so logging works even while other files' statics are still being built.
 */
#include "engine/io/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
struct Observers {
    std::mutex mutex;
    std::vector<std::pair<uint64_t, Log::Sink>> list;
    uint64_t nextId = 1;
    // Mirrors list.size() and is updated under the mutex, so a line with nobody observing is
    // written without taking the lock.
    std::atomic<size_t> count{0};
};

Observers& TheObservers() {
    static Observers observers;
    return observers;
}

// Per thread, so lines from other threads still reach the observers while this one is telling
// them.
thread_local bool tellingObservers = false;

void TellObservers(LogLevel level, std::string_view message) {
    Observers& o = TheObservers();
    if (o.count.load(std::memory_order_relaxed) == 0 || tellingObservers) return;
    tellingObservers = true;
    // The sinks are copied under the lock and called after it: an observer that adds or removes an
    // observer takes the same mutex and would otherwise deadlock.
    std::vector<Log::Sink> due;
    {
        std::lock_guard<std::mutex> lock(o.mutex);
        for (const auto& [id, sink] : o.list)
            due.push_back(sink);
    }
    for (const auto& sink : due)
        sink(level, message);
    tellingObservers = false;
}
}  // namespace

uint64_t Log::AddObserver(Sink observer) {
    Observers& o = TheObservers();
    std::lock_guard<std::mutex> lock(o.mutex);
    const uint64_t id = o.nextId++;
    o.list.emplace_back(id, std::move(observer));
    o.count = o.list.size();
    return id;
}

void Log::RemoveObserver(uint64_t id) {
    Observers& o = TheObservers();
    std::lock_guard<std::mutex> lock(o.mutex);
    std::erase_if(o.list, [id](const auto& entry) { return entry.first == id; });
    o.count = o.list.size();
}

LogLevel LogLevelFromText(std::string_view text) {
    // Matching is case-sensitive: "Debug" falls through to Info.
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
    // Checked here too, because Write is public and can be called without going through Format.
    if (!Enabled(level)) return;
    TellObservers(level, message);
    if (auto& sink = SinkSlot()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelText(level).size()),
                 LogLevelText(level).data(), static_cast<int>(message.size()), message.data());
}

}  // namespace engine
