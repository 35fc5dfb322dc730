#pragma once

#include <functional>
#include <string>

#include "core/cSingletonObject.h"

// The Facebook account manager, as far as the app service object needs it so far: starting the
// service and reporting app activations, over the platform's social account service. The
// log-in, player and friend queries come with the friends subsystem.
class FacebookManager : public cSingletonObject<FacebookManager> {
public:
    // Starts the service and calls `done` once it is ready; when the start fails `done` still
    // runs (IsInitialized then stays false).
    void Init(std::function<void()> done);
    bool IsInitialized() const;
    void ActivateApp();

    // The player's Facebook record; empty while nobody is logged in.
    struct Player {
        std::string id;
        std::string name;
        std::string pictureUrl;
    };
    Player player;
    // The log-in comes with the friends subsystem: until then nobody is logged in.
    bool IsLoggedIn() const { return !player.id.empty(); }
    // Answers "not logged in": logs the ask and broadcasts "FacebookLoginFail".
    void LoginProcess(bool connectSceneLogin);
};
