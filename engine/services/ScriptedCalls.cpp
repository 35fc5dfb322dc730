/*
 * Take logs a call and then picks its reply by falling through queue, standing reply and plain
 * answer. With one queued Fail and no standing reply, the first Take fails and the second answers
 * with empty text.
 */
#include "engine/services/ScriptedCalls.h"

#include <algorithm>
#include <utility>

namespace engine::services {

ScriptedReply ScriptedCalls::Take(const std::string& call, std::vector<std::string> args) {
    Record(call, std::move(args));
    // A used-up queue stays in the map, hence the test for emptiness besides the lookup.
    if (const auto queued = queued_.find(call); queued != queued_.end() && !queued->second.empty()) {
        ScriptedReply reply = std::move(queued->second.front());
        queued->second.pop_front();
        return reply;
    }
    if (const auto standing = standing_.find(call); standing != standing_.end()) return standing->second;
    return ScriptedReply::Answer();
}

void ScriptedCalls::Record(const std::string& call, std::vector<std::string> args) {
    calls_.push_back({call, std::move(args)});
}

int ScriptedCalls::Count(std::string_view call) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const RecordedCall& c) { return c.name == call; }));
}

std::vector<std::string> ScriptedCalls::LastArgs(std::string_view call) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->name == call) return it->args;
    return {};
}

// Drops the record together with the script, so read counts and arguments first.
void ScriptedCalls::Clear() {
    queued_.clear();
    standing_.clear();
    calls_.clear();
}

}  // namespace engine::services
