#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// How a scripted service answers one call.
struct ScriptedReply {
    enum class Kind : int { Answer = 0, Fail = 1, Silence = 2 };
    Kind kind = Kind::Answer;
    // The answer's text (Answer) or the error (Fail).
    std::string text;

    static ScriptedReply Answer(std::string value = {}) { return {Kind::Answer, std::move(value)}; }
    static ScriptedReply Fail(std::string error = "scripted failure") {
        return {Kind::Fail, std::move(error)};
    }
    static ScriptedReply Silence() { return {Kind::Silence, {}}; }
};

// One call a test double received.
struct RecordedCall {
    std::string name;
    std::vector<std::string> args;
};

// The script and the record of a test double: per call name a queue of replies used once each,
// then a standing reply, then a plain answer; every call is recorded in order with its
// arguments as texts.
class ScriptedCalls {
public:
    // Queues a reply for the next call of that name.
    void Script(const std::string& call, ScriptedReply reply) { queued_[call].push_back(std::move(reply)); }
    // The reply of every call of that name once its queue is empty.
    void SetStanding(const std::string& call, ScriptedReply reply) { standing_[call] = std::move(reply); }

    // Records the call and returns its reply.
    ScriptedReply Take(const std::string& call, std::vector<std::string> args = {});
    // Records a call that has no reply.
    void Record(const std::string& call, std::vector<std::string> args = {});

    const std::vector<RecordedCall>& calls() const { return calls_; }
    int Count(std::string_view call) const;
    // The arguments of the last call of that name; empty when there was none.
    std::vector<std::string> LastArgs(std::string_view call) const;
    void Clear();

private:
    std::map<std::string, std::deque<ScriptedReply>, std::less<>> queued_;
    std::map<std::string, ScriptedReply, std::less<>> standing_;
    std::vector<RecordedCall> calls_;
};

}  // namespace engine::services
