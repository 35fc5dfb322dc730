#pragma once

#include <ostream>
#include <string>
#include <vector>

// The world-map layout builder and reader.
//
//   maptool pack SOURCE OUT [--name NAME]
//   maptool dump FILE
//   maptool line FILE TYPE init|add X,Y[,Z] INDEX|remove INDEX
//   maptool edit FILE OPERATION ARGS...   (MapToolEdit; "maptool edit FILE help" lists them)
//   maptool effects [NAME]
//
// pack reads the layout's records from SOURCE (a JSON file, or a folder holding "worldmap.json"
// and the path lines "StageLine_NN.json"; see data/worldmap), samples each path line's spline
// (StageLine::MakeSpline) into its record, checks them as the client does
// (WorldMapSettingJson::Read) and writes the client's data asset to OUT with the client's writer,
// named NAME (default: OUT's file name without ".json"). dump reads such an asset (or a source),
// checks it and prints its records.
//
// line runs one authoring operation on the path line of stage layout TYPE in FILE (which must be
// named "StageLine_" + NN of TYPE + ".json"): init (StageLine::InitStageLine, making the file when
// it is missing), add (AddPoint: the point inserted before INDEX, 0 .. count) or remove
// (RemovePoint). The line stands under a chapter root of the layout "worldmap.json" beside FILE,
// when there is one, so init places it at that layout's pivotX and radius. The file is written
// back only when the operation succeeded; it prints the line's control points and samples.
//
// Exit status 0 on success, 1 for a refused source, file or index (nothing written, the reason
// names the record and field), 2 for a bad command line.
class MapTool {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
