/*
 * Answers conversion requests with a fixed result and appends tracked events to a file. Start has
 * to come before RequestConversionData, whose answer also sets ready_, the flag GetDeviceId looks
 * at.
 */
#include "engine/services/DesktopAttribution.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

std::filesystem::path DesktopAttribution::FilePath() {
    return io::Folders::PersistentPath() / "analytics.jsonl";
}

void DesktopAttribution::Start(const std::string&, const std::string& appId) {
    started_ = true;
    Log::Debug("attribution: started for app '", appId, "' (desktop)");
}

void DesktopAttribution::RequestConversionData(ConversionCallback done) {
    if (!started_) {
        if (done) CallNextFrame([done = std::move(done)] { done(false, "the service was not started"); });
        return;
    }
    CallNextFrame([this, done = std::move(done)] {
        ready_ = true;
        if (done) done(true, R"({"status":"organic"})");
    });
}

void DesktopAttribution::TrackEvent(const std::string& name, const EventValues& values) {
    nlohmann::ordered_json line;
    line["event"] = name;
    // Set before the loop so that an event without values is written with [] and not null.
    line["values"] = nlohmann::ordered_json::array();
    for (const auto& [key, value] : values)
        line["values"].push_back({key, value});
    const std::filesystem::path file = FilePath();
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::app);
    // The indent of -1 keeps the object on one line, which the file format needs. Invalid UTF-8 in
    // a name or value is replaced, where the default handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Log::Warning("attribution: cannot append to ", file.string());
}

}  // namespace engine::services
