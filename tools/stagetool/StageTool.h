#pragma once

#include <filesystem>
#include <string>

// The stage tool's command line:
//   stagetool pack SOURCE.json OUT.kwp [--settings FILE] [--key KEY] [--iv IV]
//   stagetool dump FILE.kwp [--stage N] [--settings FILE] [--key KEY] [--iv IV]
// pack builds a stage data file from a JSON stage source and writes it atomically (nothing is
// written when the source has a problem); dump prints a stage data file as JSON on stdout.
// Exit codes: 0 done, 1 bad source or file, 2 bad command line. Problems go to the log (stderr).
class StageTool {
public:
    static int Run(int argc, const char* const* argv);
    // Packs one chapter source of the stage source folder on its own (its stages numbered 101
    // on, as a file's first chapter must be) with the folder's tuning tables, into a stage data
    // file in the folder given; the file's path, or "" when it could not be packed. Tests and
    // benchmarks play a chapter the shipped file does not hold yet this way.
    static std::string PackChapterAlone(const std::filesystem::path& sourceFolder,
                                        const std::string& chapterFile,
                                        const std::filesystem::path& outFolder);
};
