#pragma once

#include <memory>
#include <string>

namespace engine::services {

// The game-services platform's achievements: unlock, increment by steps, the platform's own
// achievements screen and a reset. One instance is current: the desktop stand-in unless a test
// installs a double.
class Achievements {
public:
    virtual ~Achievements() = default;

    virtual void Unlock(const std::string& id) = 0;
    virtual void Increment(const std::string& id, int steps) = 0;
    virtual void Show() = 0;
    virtual void Reset() = 0;

    static Achievements& Current();
    // Installs a service (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<Achievements> service);
};

// The desktop has no game-services platform: nothing is reported.
class DesktopAchievements : public Achievements {
public:
    void Unlock(const std::string&) override {}
    void Increment(const std::string&, int) override {}
    void Show() override {}
    void Reset() override {}
};

}  // namespace engine::services
