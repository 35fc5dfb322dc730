#pragma once

#include <ostream>
#include <string>
#include <vector>

// maptool edit FILE OPERATION ARGS... runs one of the layout's authoring operations
// (WorldMapSetting's, by its own name) on a readable layout source and writes the source back
// only when the operation succeeded and the result still reads as the game reads it. Getters
// print their value as JSON; an operation that changes nothing leaves the file alone.
// maptool effects [NAME] prints the lobby's effect list with indexes, or NAME's index (-1 when
// it is not listed).
class MapToolEdit {
public:
    // args after "edit": FILE OPERATION ARGS...
    static int Edit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    // args after "effects".
    static int Effects(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static std::vector<std::string> OperationNames();
};
