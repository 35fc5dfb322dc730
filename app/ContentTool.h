#pragma once

#include <ostream>

namespace engine::io {
class CommandLine;
}

// `game --headless [--login] --content [--all-stages] [--load-asset KIND:NAME]... [--dump-ui]`: runs
// what the start-up does for content, headless. With --login it logs in (the connect reply gives
// the content base and the cache-reset list) and fetches the stage data file when the reply names
// a newer one, keeping it only when it decodes; without it the content base is the setting
// "contentBase" and what is stored serves (offline: the saved manifest). Then the setting-file
// step (the stored copy, else a download; its retry popup is answered OK up to 3 times),
// --all-stages (the download question's yes), the content check (patch list, start-up bundles,
// view 68 showing the download) and the loads. It prints one JSON line: the setting source, the
// patch comparison, the bundles (state, uses, source, error), the all-stages flag, the world-map
// layout and each asset's source.
//
// Exit status 0; 1 when a popup ends the road ("349", "337", "338") with its text, when the
// bundles fail or when the run does not finish within --frames frames (default 6000); 2 for a
// bad command line. Frames are paced to the wall clock while a transfer is on its way.
class ContentTool {
public:
    static bool Wants(const engine::io::CommandLine& commandLine);
    static int Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err);
};
