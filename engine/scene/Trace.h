#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The run trace: one JSON object a line, {"f": frame, "t": scaled seconds, "ev": name, ...}.
// Subsystems add their events; tests and people read what a headless run did. Off until opened.
class Trace {
public:
    static bool Open(const std::string& path);
    static void Close();
    static bool Enabled();
    // Adds an event; fields (a JSON object) are merged after f, t and ev.
    static void Event(std::string_view name, const nlohmann::json& fields = nlohmann::json::object());
    // Writes buffered lines out; the frame loop calls it at the end of every frame.
    static void Flush();
    // Tests can read events back without a file.
    static void CaptureForTests(bool capture);
    static std::vector<nlohmann::json> TakeCaptured();
};

}  // namespace engine
