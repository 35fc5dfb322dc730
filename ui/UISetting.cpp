/*
 * Keeps one static map from view id to template name that all callers share. A lookup on an empty
 * map first parses the packaged text, while SetUISettingData replaces the content from ready rows.
 * Both ways of filling clear the map and pass their rows to Add, which drops names that are not
 * plain keys.
 */
#include "ui/UISetting.h"

#include <fstream>
#include <sstream>

#include "engine/io/AssetKey.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace {

std::string_view Trim(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool UISetting::Add(UI_VIEW view, const std::string& assetName) {
    if (!engine::io::IsAssetKey(assetName)) {
        engine::Log::Warning("view-to-asset table: template name '", assetName, "' of view '",
                             UiViewName(view), "' is not a plain key; refused");
        return false;
    }
    _itemDic[view] = assetName;
    return true;
}

std::string UISetting::GetAssetName(UI_VIEW view) {
    // While the map stays empty, as after a failed read, each lookup tries the packaged text
    // again.
    if (_itemDic.empty()) LoadUISettingText();
    auto it = _itemDic.find(view);
    return it == _itemDic.end() ? std::string() : it->second;
}

void UISetting::LoadUISettingText() {
    const auto path = engine::io::Folders::PackagedPath() / kTextAsset;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    LoadUISettingText(text.str());
}

void UISetting::LoadUISettingText(std::string_view text) {
    text = Trim(text);
    // Returning before the clear keeps the old rows when the text is only white space.
    if (text.empty()) return;
    _itemDic.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, tab);
        std::string_view asset = line.substr(tab + 1);
        // Anything after a second tab is ignored: LobbyScene, tab, Lobby, tab, note maps
        // LobbyScene to Lobby.
        const size_t nextTab = asset.find('\t');
        if (nextTab != std::string_view::npos) asset = asset.substr(0, nextTab);
        const auto view = UiViewFromName(name);
        if (!view || asset.empty()) continue;
        Add(*view, std::string(asset));
    }
}

// An empty list leaves the map empty, so the next GetAssetName falls back to the packaged text.
void UISetting::SetUISettingData(const std::vector<Item>& items) {
    _itemDic.clear();
    for (const Item& item : items)
        Add(item.view, item.assetName);
}
