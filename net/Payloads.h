#pragma once

// Payload records: the rows that game-server replies carry inside their lists and maps. Each is
// one JSON object read by field name (engine/codec/JsonRecord.h); an absent key leaves the
// default (empty text, 0, an unset list or map). The records hold no behaviour.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/JsonRecord.h"
#include "net/WireContainers.h"

// One open server event (shared reply field `event_info`).
struct P_EventInfo {
    static constexpr std::string_view kName = "P_EventInfo";
    // The event's kind, such as "EVENT_STAGE", "TOURNAMENT" or "PIGGY_BANK".
    std::string event_code;
    // The event's settings; the keys depend on the code.
    WireMap<std::string> add_info;
};
CODEC_RECORD_EXTERN(P_EventInfo, event_code, add_info)

// A popup that the server wants shown (shared reply field `popups`).
struct P_PopupInfo {
    static constexpr std::string_view kName = "P_PopupInfo";
    // Popup type, replaced by add_info "NOTI_TYPE" when that key is present.
    std::string type;
    std::string title;
    std::string message;
    // "NOTI_TYPE", "IMG_URL", "BUTTON_TYPE", "LINK_TYPE", "LINK_URL", "NOTI_WAY", "NOTI_KEY".
    WireMap<std::string> add_info;
};
CODEC_RECORD_EXTERN(P_PopupInfo, type, title, message, add_info)

// One price step of an item (shared reply field `price_data`).
struct P_Price {
    static constexpr std::string_view kName = "P_Price";
    int32_t price = 0;
    // The price before a sale; 0 when there is none.
    int32_t original_price = 0;
    int32_t amount = 0;
    int32_t original_amount = 0;
    // The currency, such as "RUBY".
    std::string price_type;
    WireMap<std::string> add_info;
};
CODEC_RECORD_EXTERN(P_Price, price, original_price, amount, original_amount, price_type, add_info)

// One ruby-shop product (shared reply field `ruby_price_data`).
struct P_Ruby_Price {
    static constexpr std::string_view kName = "P_Ruby_Price";
    // The store product code.
    std::string p_code;
    // The price as displayed.
    std::string price;
    int32_t amount = 0;
    int32_t original_amount = 0;
    std::string icon_type;
    std::string ribbon_color;
    std::string ribbon_text;
    WireMap<std::string> add_info;
};
CODEC_RECORD_EXTERN(P_Ruby_Price, p_code, price, amount, original_amount, icon_type, ribbon_color,
                    ribbon_text, add_info)

// One package offer (shared reply field `pkg_price_data`).
struct P_PackageInfo {
    static constexpr std::string_view kName = "P_PackageInfo";
    // The store product code.
    std::string pcode;
    // The package name (text id).
    std::string name;
    // Display order, ascending.
    int32_t order = 0;
    // "1" when it can be bought now.
    std::string available;
    std::string period;
    std::string price;
    std::string price_type;
    // Item code to amount.
    WireMap<int32_t> rewards;
    // Non-empty to show the advertisement mark.
    std::string ad_mark;
    // Address of the package's picture.
    std::string addinfo;
    // "1" to show the event-skin tag and tip.
    std::string evt_cbx;
};
CODEC_RECORD_EXTERN(P_PackageInfo, pcode, name, order, available, period, price, price_type, rewards, ad_mark,
                    addinfo, evt_cbx)

// A reward granted with a reply (shared reply field `reward_info`).
struct P_RewardInfo {
    static constexpr std::string_view kName = "P_RewardInfo";
    // "tournament" (star league), "league" (champions league), or any for an ad reward.
    std::string type;
    // Item code to amount, the amount as decimal text.
    WireMap<std::string> rewards;
    std::string reward_id;
    int32_t reward_time = 0;
    std::string item_msg;
    WireMap<std::string> add_info;
};
CODEC_RECORD_EXTERN(P_RewardInfo, type, rewards, reward_id, reward_time, item_msg, add_info)

// One mail (`mail_list` of ToC_INIT and ToC_LOAD_MAIL).
struct P_CMail {
    static constexpr std::string_view kName = "P_CMail";
    std::string mail_id;
    // "LIFE", "REQ_LIFE", "ITEM", "MESSAGE" or "AD".
    std::string mail_type;
    std::string sub_type;
    // A text id, or the text itself when no text has that id.
    std::string title;
    std::string message;
    std::string sender_id;
    // When it was sent (sort key).
    int32_t mail_time = 0;
    // When it expires; 0 for never.
    int32_t end_time = 0;
    // Item code to amount.
    WireMap<int32_t> rewards;
    WireMap<std::string> options;
};
CODEC_RECORD_EXTERN(P_CMail, mail_id, mail_type, sub_type, title, message, sender_id, mail_time, end_time,
                    rewards, options)

// One server friend, keyed by the friend's user id.
struct P_FriendInfo {
    static constexpr std::string_view kName = "P_FriendInfo";
    int32_t head_stage = 0;
    int32_t league_head_stage = 0;
    int32_t star_sum = 0;
    // Seconds from now until the player may ask this friend for a life again.
    int64_t req_heart_cooltime = 0;
    int32_t last_conn = 0;
};
CODEC_RECORD_EXTERN(P_FriendInfo, head_stage, league_head_stage, star_sum, req_heart_cooltime, last_conn)

// The player's result on one stage (`stage_info` of ToC_INIT, keyed by a prefix character and
// the stage number).
struct P_StageInfo {
    static constexpr std::string_view kName = "P_StageInfo";
    // Best score.
    int32_t score = 0;
    // Stars, 0 to 3.
    int32_t star = 0;
};
CODEC_RECORD_EXTERN(P_StageInfo, score, star)

// One friend's score on a stage (`score_list` of ToC_STAGE_SCORE, best first).
struct P_StageScore {
    static constexpr std::string_view kName = "P_StageScore";
    // The friend's user id; the player's own id marks the player's row.
    std::string friend_id;
    int32_t score = 0;
};
CODEC_RECORD_EXTERN(P_StageScore, friend_id, score)

// One star-league ranking row.
struct P_TournamentInfo {
    static constexpr std::string_view kName = "P_TournamentInfo";
    // Rank.
    int32_t num = 0;
    std::string user_id;
    std::string nickname;
    // "G" or empty: a guest; any other value: `nickname` is shown.
    std::string playform;
    int32_t star = 0;
    int32_t head_stage = 0;
    int32_t time = 0;
};
CODEC_RECORD_EXTERN(P_TournamentInfo, num, user_id, nickname, playform, star, head_stage, time)

// One champions-league ranking row.
struct P_LeagueInfo {
    static constexpr std::string_view kName = "P_LeagueInfo";
    // Rank.
    int32_t num = 0;
    std::string user_id;
    std::string nickname;
    // As in P_TournamentInfo.
    std::string playform;
    // League head stage reached.
    int32_t head_stage = 0;
    int32_t time = 0;
};
CODEC_RECORD_EXTERN(P_LeagueInfo, num, user_id, nickname, playform, head_stage, time)

// One ranking row (`rank_info` of ToC_GET_RANK).
struct P_RankInfo {
    static constexpr std::string_view kName = "P_RankInfo";
    std::string user_id;
    // As in P_TournamentInfo.
    std::string nickname;
    std::string playform;
    int32_t head_stage = 0;
    // Champions-league stages reached; 0 hides the league mark.
    int32_t league_stage = 0;
    // The value shown in the best-ranking view.
    std::string league_order;
    int32_t time = 0;
};
CODEC_RECORD_EXTERN(P_RankInfo, user_id, nickname, playform, head_stage, league_stage, league_order, time)
