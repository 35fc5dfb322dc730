#include <iostream>

#include "app/GameMain.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Settings.h"

int main(int argc, char** argv) {
    // The single-stage runner plays one stage instead of the game.
    const engine::io::CommandLine commandLine(argc, argv);
    if (StageRunner::Wants(commandLine)) {
        if (!engine::io::ApplyStandardOverrides(commandLine, engine::io::Settings::Global())) return 2;
        return StageRunner::Run(commandLine, std::cout, std::cerr);
    }
    return RunGame(argc, argv);
}
