#pragma once

// Runs the client: reads the settings and the command line, sets up the engine and plays
// frames until the run ends. Returns the process exit code (0 success, 1 a failed run, such as
// a screenshot that could not be written or a failed login, 2 bad arguments).
int RunGame(int argc, const char* const* argv);
