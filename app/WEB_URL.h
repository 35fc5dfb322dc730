#pragma once

#include <string>

// The web addresses the client opens. Each is the setting "webUrls.<name>" when present, else
// the setting "webBase" (default "https://127.0.0.1:7443") followed by the page's path.
struct WEB_URL {
    static std::string NoticeKor();
    static std::string NoticeEng();
    static std::string GameTermViewKor();       // the policy page, fragment "#tab1"
    static std::string GameTermViewEng();       // the policy page, fragment "#tab1"
    static std::string UserDataTermsViewKor();  // the policy page, fragment "#tab3"
    static std::string UserDataTermsViewEng();  // the policy page, fragment "#tab2"
    static std::string cAssetBundleUrl();       // path "/common/Fenwold/AssetBundles/"
    static std::string cAssetBundleUrlMin();    // path "/common/Fenwold//AssetBundlesMin/"
    static std::string guide_eng();
    static std::string twitterPage();  // the game's Japanese social-network page
};
