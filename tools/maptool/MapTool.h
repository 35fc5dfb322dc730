#pragma once

#include <ostream>
#include <string>
#include <vector>

// The world-map layout builder and reader.
//
//   maptool pack SOURCE OUT [--name NAME]
//   maptool dump FILE
//
// pack reads the layout's records from SOURCE (a JSON file, or a folder holding "worldmap.json";
// see data/worldmap), checks them as the client does (WorldMapSettingJson::Read) and writes the
// client's data asset to OUT with the client's writer, named NAME (default: OUT's file name
// without ".json"). dump reads such an asset (or a source), checks it and prints its records.
//
// Exit status 0 on success, 1 for a refused source or file (nothing written, the reason names the
// record and field), 2 for a bad command line.
class MapTool {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
