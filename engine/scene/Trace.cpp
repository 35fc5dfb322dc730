/*
 * Writes events as JSON lines to a file, to a list in memory, or to both, through one state shared
 * by all calls; with neither in use, Event returns before building anything.
 */
#include "engine/scene/Trace.h"

#include <fstream>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
struct TraceState {
    std::ofstream file;
    bool capture = false;
    std::vector<nlohmann::json> captured;
};
TraceState& State() {
    static TraceState state;
    return state;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    TraceState& s = State();
    // An ofstream that is already open fails to open again, so an earlier trace is closed first.
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file) {
        Log::Error("cannot open the trace file ", path);
        return false;
    }
    return true;
}

void Trace::Close() {
    State().file.flush();
    State().file.close();
}

bool Trace::Enabled() {
    return State().file.is_open() || State().capture;
}

void Trace::Event(std::string_view name, const nlohmann::json& fields) {
    TraceState& s = State();
    if (!s.file.is_open() && !s.capture) return;
    // Ordered JSON keeps f, t and ev in front; a field with one of these keys replaces its value
    // in place.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    const World* world = World::CurrentOrNull();
    line["f"] = world ? world->frameCount() : 0;
    line["t"] = world ? static_cast<double>(world->timeMicros()) / 1e6 : 0.0;
    line["ev"] = name;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    if (s.file.is_open()) s.file << line.dump() << '\n';
    if (s.capture) s.captured.push_back(nlohmann::json(line));
}

void Trace::Flush() {
    if (State().file.is_open()) State().file.flush();
}

void Trace::CaptureForTests(bool capture) {
    State().capture = capture;
    State().captured.clear();
}

std::vector<nlohmann::json> Trace::TakeCaptured() {
    // Leaves the list empty and the capture switch as it was.
    return std::exchange(State().captured, {});
}

}  // namespace engine
