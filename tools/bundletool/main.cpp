/*
 * Passes the arguments after the program name to BundleTool::Run.
 */
#include <iostream>

#include "tools/bundletool/BundleTool.h"

int main(int argc, char** argv) {
    return BundleTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
