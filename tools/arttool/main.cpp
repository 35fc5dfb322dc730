#include <iostream>

#include "tools/arttool/ArtTool.h"

int main(int argc, char** argv) {
    return arttool::Run(argc, argv, std::cout, std::cerr);
}
