/*
 * Passes the arguments to StageTool::Run, whose result becomes the exit code.
 */
#include "tools/stagetool/StageTool.h"

int main(int argc, char** argv) {
    return StageTool::Run(argc, argv);
}
