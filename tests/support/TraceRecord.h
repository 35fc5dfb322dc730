#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Trace.h"

namespace testsupport {

// The trace events captured so far (engine::Trace::CaptureForTests must be on), kept across
// reads so that a test can ask for one event name after another.
class TraceRecord {
public:
    // The events of that name since the start (or the last Forget), in order.
    std::vector<nlohmann::json> Events(const std::string& name) {
        for (nlohmann::json& line : engine::Trace::TakeCaptured())
            captured_.push_back(std::move(line));
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : captured_)
            if (line.value("ev", "") == name) out.push_back(line);
        return out;
    }
    void Forget() {
        engine::Trace::TakeCaptured();
        captured_.clear();
    }

private:
    std::vector<nlohmann::json> captured_;
};

}  // namespace testsupport
