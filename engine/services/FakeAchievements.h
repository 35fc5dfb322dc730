#pragma once

#include <string>

#include "engine/services/Achievements.h"
#include "engine/services/ScriptedCalls.h"

namespace engine::services {

// The recording achievements service of tests.
class FakeAchievements : public Achievements {
public:
    void Unlock(const std::string& id) override { script.Record("Unlock", {id}); }
    void Increment(const std::string& id, int steps) override {
        script.Record("Increment", {id, std::to_string(steps)});
    }
    void Show() override { script.Record("Show"); }
    void Reset() override { script.Record("Reset"); }

    ScriptedCalls script;
};

}  // namespace engine::services
