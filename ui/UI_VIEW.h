#pragma once

#include <array>
#include <optional>
#include <string_view>

// The view ids: every screen and popup of the game is a view with one of these ids. A member's
// name is the view's key in the view-to-asset table (UISetting) and the name its template is
// known by before that table is read.
enum class UI_VIEW : int {
    None = 0,
    ConnectScene = 1,
    CommonPopup = 2,
    QuitPopup = 3,
    ConnectNetworkPopup = 4,
    StartPopup = 5,
    ImagePopup = 6,
    BuyItemPopup = 7,
    WebViewPopup = 8,
    AnotherCommonPopup = 9,
    LobbyScene = 10,
    EventLobbyScene = 11,
    HeartPopup = 12,
    MailPopup = 13,
    RubyShopPopup = 14,
    SelectMapPopup = 15,
    FriendContentsPopup = 16,
    RewardPopup = 17,
    SelectLanguagePopup = 18,
    StarLeagueRewardPopup = 19,
    SettingPopup = 20,
    StartItemHelpPopup = 21,
    AttandancePopup = 22,
    SpecialRewardPopup = 23,
    SpecialShopPopup = 24,
    ReviewPopup = 25,
    EventRewardPoppup = 26,
    IngameScene = 27,
    PopupUseStageItem = 28,
    PopupIngameMissionItem = 29,
    IngameScoringPopup = 30,
    IngameFinishSuccessPopup = 31,
    IngameFinishFailedPopup = 32,
    IngameOptionPopup = 33,
    deletePopupIngameBuyItem = 34,
    PopupIngameTutorial = 35,
    MissionPanelNode = 36,
    IngameExitPopup = 37,
    IngamePaintPopup = 38,
    IngameTextPopup = 39,
    EventFailPopup = 40,
    MediumNoticePopup = 41,
    RewardBoxEventPopup = 42,
    ChapterClearPopup = 43,
    StarChestPopup = 44,
    ForceUpdatePopup = 45,
    RestrictedPopup = 46,
    ProfilePopup = 47,
    TarvoChestPopup = 48,
    StarLeaguePopup = 49,
    StarLeagueRankPopup = 50,
    FriendAndGlobalRankPopup = 51,
    ChampionsLeagueRankPopup = 52,
    ChampionsLeagueResultPopup = 53,
    LadyBugCrownPopup = 54,
    IngameLadybugExitPopup = 55,
    IngameNotSlidTouchPopup = 56,
    NoticePopup = 57,
    MailItemPopup = 58,
    AgreePopup = 59,
    StartItemOpenAlarmPopup = 60,
    UseConsentFormPopup = 61,
    IngameSkipNode = 62,
    LobbyADpopup = 63,
    PiggyBankPopup = 64,
    PiggyBankHelpPopup = 65,
    IngamePiggyPopup = 66,
    DecorationMapScene = 67,
    AssetBundleProcessPopup = 68,
    IngameDecoUnlockPopup = 69,
    DecorationUpdatePopup = 70,
    DecorationTutorialPopup = 71,
    NoticeOrangePopup = 72,
    DirectingGetOrange = 73,
    DecorationNoOrangePopup = 74,
    DecorationPurchasePopup = 75,
};

inline constexpr int kUiViewCount = 76;

// The member names, by id: the one table of the views' text forms.
const std::array<std::string_view, kUiViewCount>& UiViewNames();
// The member name of a view; empty for a value outside the enumeration.
std::string_view UiViewName(UI_VIEW view);
// The view whose member name is exactly the text (case matters); nullopt otherwise.
std::optional<UI_VIEW> UiViewFromName(std::string_view name);
