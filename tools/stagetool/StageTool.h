#pragma once

// The stage tool's command line:
//   stagetool pack SOURCE.json OUT.kwp [--settings FILE] [--key KEY] [--iv IV]
//   stagetool dump FILE.kwp [--stage N] [--settings FILE] [--key KEY] [--iv IV]
// pack builds a stage data file from a JSON stage source and writes it atomically (nothing is
// written when the source has a problem); dump prints a stage data file as JSON on stdout.
// Exit codes: 0 done, 1 bad source or file, 2 bad command line. Problems go to the log (stderr).
class StageTool {
public:
    static int Run(int argc, const char* const* argv);
};
