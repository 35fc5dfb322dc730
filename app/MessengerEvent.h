#pragma once

#include <array>
#include <string_view>

// The names of the app-wide notifications, one constant each; senders and listeners use these
// so that every name is written once. A constant's name and its name on the bus may differ
// (RefreshOrangeAmount is "RefreshOrangeAmout"). The comment after each gives its arguments.
struct MessengerEvent {
    static constexpr std::string_view SendConsole = "SendConsole";                       // text
    static constexpr std::string_view DownLoadAssetName = "SendConnectProgressbarInfo";  // no arguments
    static constexpr std::string_view DownLoadProgressGuage =
        "SendConnectProgressbar";  // two int32: bundles done, bundles in all
    static constexpr std::string_view ConnectComplete = "ConnectComplete";          // no arguments
    static constexpr std::string_view ConnectInitComplete = "ConnectInitComplete";  // no arguments
    static constexpr std::string_view FacebookLoginSuccess =
        "FacebookLoginSuccess";  // bool: the account is new to the game
    static constexpr std::string_view FacebookLoginFail = "FacebookLoginFail";        // no arguments
    static constexpr std::string_view FacebookHeartRequest = "FacebookHeartRequest";  // bool: select all
    static constexpr std::string_view KakaoAccountChange = "KakaoAccountChange";      // no arguments
    static constexpr std::string_view KakaoHeartRequest = "KakaoHeartRequest";        // no arguments
    static constexpr std::string_view KakaoInvite = "KakaoInvite";                    // no arguments
    static constexpr std::string_view RefreshLobbyMain = "RefreshLobbyMain";          // no arguments
    static constexpr std::string_view RefreshRubyAmount = "RefreshRubyAmount";        // no arguments
    static constexpr std::string_view RefreshLifeCount = "RefreshLifeCount";          // no arguments
    static constexpr std::string_view RefreshLifeTime = "RefreshLifeTime";            // no arguments
    static constexpr std::string_view RefreshOrangeAmount = "RefreshOrangeAmout";     // no arguments
    static constexpr std::string_view RefreshMessageList = "RefreshMessageList";      // no arguments
    static constexpr std::string_view RefreshFriendRankingList = "RefreshFriendRankingList";  // no arguments
    static constexpr std::string_view RefreshStarLeagueRankList =
        "RefreshStarLeagueRankList";                                                          // no arguments
    static constexpr std::string_view RefreshChampionsRankList = "RefreshChampionsRankList";  // no arguments
    static constexpr std::string_view RefreshChampionsResultList =
        "RefreshChampionsResultList";                                                     // no arguments
    static constexpr std::string_view RefreshEventInfo = "RefreshEventInfo";              // no arguments
    static constexpr std::string_view RefrshStageClearReward = "RefrshStageClearReward";  // no arguments
    static constexpr std::string_view RefreshFriendCheckAll = "RefrshFriendCheckAll";     // no arguments
    static constexpr std::string_view RefreshMessageCount = "RefrshMessageCount";         // no arguments
    static constexpr std::string_view RefreshPrice = "RefreshPriceData";                  // no arguments
    static constexpr std::string_view RefreshPriceTime = "RefreshPriceTime";              // no arguments
    static constexpr std::string_view RefreshChampionsLeague = "RefreshChampionsLeague";  // no arguments
    static constexpr std::string_view RefreshNewChampionsLeague =
        "RefreshNewChampionsLeague";                                              // no arguments
    static constexpr std::string_view RefreshNoticeAlarm = "RefreshNoticeAlarm";  // no arguments
    static constexpr std::string_view SetBottomLog = "SetBottomLog";              // text
    static constexpr std::string_view SetBottomProgressBar =
        "SetBottomProgressBar";                                             // float: progress 0 to 1
    static constexpr std::string_view CallbackSendBuy = "CallbackSendBuy";  // text: the bought item code
    static constexpr std::string_view SERVER_ERROR = "SERVER_ERROR";  // two texts: packet name, error message
    static constexpr std::string_view ShowTip = "ShowToolTipRemain";  // no arguments
    static constexpr std::string_view RefreshTurn = "RefreshTurn";    // no arguments
    static constexpr std::string_view RefreshScore = "RefreshScore";  // no arguments
    static constexpr std::string_view RefreshPercent = "RefreshPercent";                      // no arguments
    static constexpr std::string_view RefreshPercentOrder = "RefreshPercentOrder";            // no arguments
    static constexpr std::string_view RefreshItemCount = "RefreshItemCount";                  // no arguments
    static constexpr std::string_view RefreshSpecialShopPopup = "RefreshSpecialShopPopup";    // no arguments
    static constexpr std::string_view SpecialShopEffectSoundOn = "SpecialShopEffectSoundOn";  // no arguments
    static constexpr std::string_view SpecialShopEffectSoundOff =
        "SpecialShopEffectSoundOff";                                // no arguments
    static constexpr std::string_view StartShowAD = "StartShowAD";  // bool: the server allowed the ad
    static constexpr std::string_view EndShowAD = "EndShowAD";      // bool: the server accepted the ad's end
    static constexpr std::string_view ADRefresh = "ADRefresh";      // no arguments

    // Every name, in table order.
    static constexpr std::array<std::string_view, 46> All{
        SendConsole,
        DownLoadAssetName,
        DownLoadProgressGuage,
        ConnectComplete,
        ConnectInitComplete,
        FacebookLoginSuccess,
        FacebookLoginFail,
        FacebookHeartRequest,
        KakaoAccountChange,
        KakaoHeartRequest,
        KakaoInvite,
        RefreshLobbyMain,
        RefreshRubyAmount,
        RefreshLifeCount,
        RefreshLifeTime,
        RefreshOrangeAmount,
        RefreshMessageList,
        RefreshFriendRankingList,
        RefreshStarLeagueRankList,
        RefreshChampionsRankList,
        RefreshChampionsResultList,
        RefreshEventInfo,
        RefrshStageClearReward,
        RefreshFriendCheckAll,
        RefreshMessageCount,
        RefreshPrice,
        RefreshPriceTime,
        RefreshChampionsLeague,
        RefreshNewChampionsLeague,
        RefreshNoticeAlarm,
        SetBottomLog,
        SetBottomProgressBar,
        CallbackSendBuy,
        SERVER_ERROR,
        ShowTip,
        RefreshTurn,
        RefreshScore,
        RefreshPercent,
        RefreshPercentOrder,
        RefreshItemCount,
        RefreshSpecialShopPopup,
        SpecialShopEffectSoundOn,
        SpecialShopEffectSoundOff,
        StartShowAD,
        EndShowAD,
        ADRefresh,
    };
};
