/*
 * Hands the arguments after the program name to MapTool::Run, whose result becomes the exit
 * status.
 */
#include <iostream>

#include "tools/maptool/MapTool.h"

int main(int argc, char** argv) {
    return MapTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
