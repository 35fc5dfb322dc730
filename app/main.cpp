/*
 * Hands the process arguments to GameEntry and returns its result.
 */
#include "app/GameMain.h"

int main(int argc, char** argv) {
    return GameEntry(argc, argv);
}
