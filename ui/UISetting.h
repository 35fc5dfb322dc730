#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UI_VIEW.h"

// The view-to-asset table: which template makes the view of each id. Filled from the downloaded
// setting file, or else, when a lookup finds it empty, from the packaged text
// "Settings/UISetting.txt" (one view member name and one template name a line, tab-separated).
// Template names are keys, never paths: a name with separators, parent steps or an absolute form
// is refused and logged.
class UISetting {
public:
    struct Item {
        std::string assetName;
        UI_VIEW view = UI_VIEW::None;
    };

    // The view's template name, or empty when it has none.
    static std::string GetAssetName(UI_VIEW view);
    // Fills the table from the packaged text; a missing or empty text changes nothing.
    static void LoadUISettingText();
    // Fills the table from text in the packaged format (what LoadUISettingText reads).
    static void LoadUISettingText(std::string_view text);
    // Empties the table and adds every item, in order (a later row for the same view wins).
    static void SetUISettingData(const std::vector<Item>& items);
    static const std::map<UI_VIEW, std::string>& items() { return _itemDic; }
    // Empties the table (tests).
    static void Clear() { _itemDic.clear(); }

    static inline const char* kTextAsset = "Settings/UISetting.txt";

private:
    static bool Add(UI_VIEW view, const std::string& assetName);
    static inline std::map<UI_VIEW, std::string> _itemDic;
};
