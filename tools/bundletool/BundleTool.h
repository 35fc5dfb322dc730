#pragma once

#include <ostream>
#include <string>
#include <vector>

// The content builder and reader.
//
//   bundletool pack SOURCE_DIR OUT_DIR [--version V]
//   bundletool dump FILE
//
// pack reads SOURCE_DIR/setting.json (the setting record: "UISetting", "DownLoadSetting" and
// hand-written rows, plus an optional "dependencies" map of bundle -> bundles) and the assets
// under SOURCE_DIR/Assets/~AssetbundleResource/<Kind>/<Scene>/... (".png" pictures, ".wav" sounds,
// ".json" data assets, ".object.json" object entries {"builder", "data"}). Every asset goes into
// the bundle its folder names (AssetSettingUtil::GetAssetBundleName), and the tool writes
// OUT_DIR/Android/<bundle>, the manifest bundle OUT_DIR/Android/Android, the setting file
// OUT_DIR/Android/setting_aos.data (the rows it derived, the source's rows, and a packaged row for
// every registered builder and packaged asset no bundle holds) and the server's patch list
// OUT_DIR/Android/patchFile.data. dump prints a bundle, a manifest bundle, a setting file or a
// patch list as JSON.
//
// Exit status 0 on success, 1 for a bad source or file (nothing written), 2 for a bad command line.
class BundleTool {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
