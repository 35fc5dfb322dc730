#pragma once

#include <ostream>
#include <string>

namespace engine::io {
class CommandLine;
}

// `game --headless --login [--server URL] [--ca-file F] [--data-dir D] [--trace FILE]`: runs the
// client's login against the configured server, headless, through the same request layer the game
// uses: "/get_url" for the game-server address, "/connect", a guest registration when no guest id
// is stored yet, then the login chain (ToS_AUTH, ToS_INIT, ToS_EVENT_INFO, ToS_GET_DECO) started by
// the login pump. It ends once "ConnectInitComplete" is broadcast.
//
// Exit status 0 on success; 1 with the reason on err when a request fails (a transport failure, a
// server error reply, an unexpected reply) or the login does not finish within --frames frames
// (default 3000, one minute of game time); 2 for a bad command line. While a transfer is on its
// way the frames are paced to the wall clock, so the time-outs of the request layer mean seconds.
// The guest id and its access token are kept in the data folder, as the game keeps them.
class LoginTool {
public:
    static bool Wants(const engine::io::CommandLine& commandLine);
    static int Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err);
};
