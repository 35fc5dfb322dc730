/*
 * Resolves the addresses of the client's web pages and asset bundles from the settings, falling
 * back to a path under a common base. The public functions differ only in the name and path they
 * pass to Address.
 */
#include "app/WEB_URL.h"

#include <string_view>

#include "engine/io/Settings.h"

namespace {

// A setting for the single page is returned whole, with neither path nor fragment added. Otherwise
// base and path are joined as they are: with webBase "B", NoticeKor gives "B/notice/kor". Settings
// are read on each call, so nothing is cached here.
std::string Address(std::string_view name, std::string_view path) {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const std::string key = "webUrls." + std::string(name);
    if (settings.Has(key)) return settings.GetString(key);
    return settings.GetString("webBase", "https://127.0.0.1:7443") + std::string(path);
}

}  // namespace

std::string WEB_URL::NoticeKor() {
    return Address("NoticeKor", "/notice/kor");
}

std::string WEB_URL::NoticeEng() {
    return Address("NoticeEng", "/notice/eng");
}

std::string WEB_URL::GameTermViewKor() {
    return Address("GameTermViewKor", "/policy/kor#tab1");
}

std::string WEB_URL::GameTermViewEng() {
    return Address("GameTermViewEng", "/policy/eng#tab1");
}

std::string WEB_URL::UserDataTermsViewKor() {
    return Address("UserDataTermsViewKor", "/policy/kor#tab3");
}

std::string WEB_URL::UserDataTermsViewEng() {
    return Address("UserDataTermsViewEng", "/policy/eng#tab2");
}

std::string WEB_URL::cAssetBundleUrl() {
    return Address("cAssetBundleUrl", "/common/Fenwold/AssetBundles/");
}

std::string WEB_URL::cAssetBundleUrlMin() {
    return Address("cAssetBundleUrlMin", "/common/Fenwold//AssetBundlesMin/");
}

std::string WEB_URL::guide_eng() {
    return Address("guide_eng", "/guide/eng");
}

std::string WEB_URL::twitterPage() {
    return Address("twitterPage", "/social/jp");
}
