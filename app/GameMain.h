#pragma once

// The game binary's entry: checks the command line against the game's options (exit 2 with the
// reason and the usage on an unknown option, a missing value or a stray argument), then runs the
// single-stage runner when asked for, else the client.
int GameEntry(int argc, const char* const* argv);

// Runs the client: reads the settings and the command line, sets up the engine and plays
// frames until the run ends. Returns the process exit code (0 success, 1 a failed run, such as
// a screenshot that could not be written or a failed login, 2 bad arguments).
int RunGame(int argc, const char* const* argv);
