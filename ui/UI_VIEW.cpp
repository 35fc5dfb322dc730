/*
 * Translates between view ids and their text names through one constant array in which a name's
 * position is its id. UiViewName indexes the array directly, and UiViewFromName scans it and turns
 * the matching position back into an id.
 */
#include "ui/UI_VIEW.h"

namespace {

// The order must follow the enumeration exactly: WebViewPopup has id 8 and so stands at index 8. A
// name inserted or moved here alone would shift the lookups after it without a compile error, and
// a missing one would leave an empty string at the end. The spellings are lookup keys for the
// setting text, so they must match it letter for letter, odd ones included.
constexpr std::array<std::string_view, kUiViewCount> kNames = {
    "None",
    "ConnectScene",
    "CommonPopup",
    "QuitPopup",
    "ConnectNetworkPopup",
    "StartPopup",
    "ImagePopup",
    "BuyItemPopup",
    "WebViewPopup",
    "AnotherCommonPopup",
    "LobbyScene",
    "EventLobbyScene",
    "HeartPopup",
    "MailPopup",
    "RubyShopPopup",
    "SelectMapPopup",
    "FriendContentsPopup",
    "RewardPopup",
    "SelectLanguagePopup",
    "StarLeagueRewardPopup",
    "SettingPopup",
    "StartItemHelpPopup",
    "AttandancePopup",
    "SpecialRewardPopup",
    "SpecialShopPopup",
    "ReviewPopup",
    "EventRewardPoppup",
    "IngameScene",
    "PopupUseStageItem",
    "PopupIngameMissionItem",
    "IngameScoringPopup",
    "IngameFinishSuccessPopup",
    "IngameFinishFailedPopup",
    "IngameOptionPopup",
    "deletePopupIngameBuyItem",
    "PopupIngameTutorial",
    "MissionPanelNode",
    "IngameExitPopup",
    "IngamePaintPopup",
    "IngameTextPopup",
    "EventFailPopup",
    "MediumNoticePopup",
    "RewardBoxEventPopup",
    "ChapterClearPopup",
    "StarChestPopup",
    "ForceUpdatePopup",
    "RestrictedPopup",
    "ProfilePopup",
    "TarvoChestPopup",
    "StarLeaguePopup",
    "StarLeagueRankPopup",
    "FriendAndGlobalRankPopup",
    "ChampionsLeagueRankPopup",
    "ChampionsLeagueResultPopup",
    "LadyBugCrownPopup",
    "IngameLadybugExitPopup",
    "IngameNotSlidTouchPopup",
    "NoticePopup",
    "MailItemPopup",
    "AgreePopup",
    "StartItemOpenAlarmPopup",
    "UseConsentFormPopup",
    "IngameSkipNode",
    "LobbyADpopup",
    "PiggyBankPopup",
    "PiggyBankHelpPopup",
    "IngamePiggyPopup",
    "DecorationMapScene",
    "AssetBundleProcessPopup",
    "IngameDecoUnlockPopup",
    "DecorationUpdatePopup",
    "DecorationTutorialPopup",
    "NoticeOrangePopup",
    "DirectingGetOrange",
    "DecorationNoOrangePopup",
    "DecorationPurchasePopup",
};

}  // namespace

const std::array<std::string_view, kUiViewCount>& UiViewNames() {
    return kNames;
}

std::string_view UiViewName(UI_VIEW view) {
    const int id = static_cast<int>(view);
    // A cast integer can lie outside the table; 75 is the last valid id, and 76 gives an empty
    // name.
    if (id < 0 || id >= kUiViewCount) return {};
    return kNames[static_cast<size_t>(id)];
}

// The text None is a real entry and gives UI_VIEW::None, whereas an unknown or empty text gives
// nullopt, so callers can tell the two apart.
std::optional<UI_VIEW> UiViewFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<UI_VIEW>(i);
    return std::nullopt;
}
