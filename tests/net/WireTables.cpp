/*
 * Keeps the protocol's key lists as text and looks them up by record name. RecordKeysText tries
 * the payload records, then the two bases and the error reply, then scans PairTable; requests,
 * replies and the error get their base keys put in front by Join, while payload records stand
 * alone. The lists are views of string literals, so they stay valid for the whole run, and text is
 * copied only when a list is handed out.
 */
#include "WireTables.h"

#include <map>

namespace wiretest {
namespace {

// Put in front of every request's own keys. Rows of PairTable must leave these out, because Join
// does not remove duplicates.
constexpr std::string_view kRequestBaseKeys = "pseq:int s_time:int session_token:text user_id:text";

// The 13 keys that each reply starts with. Adjacent literals are glued together without a
// separator, so every piece but the last has to end in a space; otherwise two items would merge
// into one with a wrong type. A type itself must hold no space, since ParseKeyList splits there,
// however deep it nests.
constexpr std::string_view kReplyBaseKeys =
    "event_info:list<P_EventInfo> item_data:map<int> life:map<int> new_mail_count:int orange:int "
    "pkg_price_data:map<P_PackageInfo> popups:list<P_PopupInfo> price_data:map<map<list<P_Price>>> "
    "price_time:map<text> reward_info:list<P_RewardInfo> ruby:map<int> ruby_price_data:map<P_Ruby_Price> "
    "server_time:int";

// Follows the reply base in ToC_ERROR, which so has 13 + 6 = 19 keys. That record has no row in
// PairTable, as no request is paired with it.
constexpr std::string_view kErrorKeys = "action:int cmd:text code:text etc:text message:text title:text";

// Shared by the rows whose request or reply adds nothing but options; some, such as ToS_CHECK_VER,
// use it on both sides.
constexpr std::string_view kOptions = "options:map<text>";

// Records that appear as a type inside other lists. The names need the "P_" prefix, or RowKeys in
// WireFixtures.cpp refuses them. No entry refers to another one; an entry that contained itself,
// directly or through others, would make DefaultObject and SampleObject recurse without end. The
// map is built during static initialization, so lookups belong in code that runs after it, not in
// another file's static initializers.
const std::map<std::string_view, std::string_view, std::less<>> kPayloadKeys = {
    {"P_EventInfo", "event_code:text add_info:map<text>"},
    {"P_PopupInfo", "type:text title:text message:text add_info:map<text>"},
    {"P_Price",
     "price:int original_price:int amount:int original_amount:int price_type:text add_info:map<text>"},
    {"P_Ruby_Price",
     "p_code:text price:text amount:int original_amount:int icon_type:text ribbon_color:text "
     "ribbon_text:text "
     "add_info:map<text>"},
    {"P_PackageInfo",
     "pcode:text name:text order:int available:text period:text price:text price_type:text rewards:map<int> "
     "ad_mark:text addinfo:text evt_cbx:text"},
    {"P_RewardInfo",
     "type:text rewards:map<text> reward_id:text reward_time:int item_msg:text add_info:map<text>"},
    {"P_CMail",
     "mail_id:text mail_type:text sub_type:text title:text message:text sender_id:text mail_time:int "
     "end_time:int rewards:map<int> options:map<text>"},
    {"P_FriendInfo",
     "head_stage:int league_head_stage:int star_sum:int req_heart_cooltime:long last_conn:int"},
    {"P_StageInfo", "score:int star:int"},
    {"P_StageScore", "friend_id:text score:int"},
    {"P_TournamentInfo", "num:int user_id:text nickname:text playform:text star:int head_stage:int time:int"},
    {"P_LeagueInfo", "num:int user_id:text nickname:text playform:text head_stage:int time:int"},
    {"P_RankInfo",
     "user_id:text nickname:text playform:text head_stage:int league_stage:int league_order:text time:int"},
};

// Adds the space only between two non-empty lists. A leading or doubled space would give
// ParseKeyList an empty item, which has no colon and makes it throw.
std::string Join(std::string_view a, std::string_view b) {
    std::string out(a);
    if (!a.empty() && !b.empty()) out += ' ';
    out += b;
    return out;
}

}  // namespace

const std::vector<PairTableRow>& PairTable() {
    // Built once, on the first call, and shared by all later ones. The five columns are all string
    // views, so swapped columns still compile: the order is request, reply, path, request keys,
    // reply keys. The path does not identify a row, as many share "/game"; the record names do.
    static const std::vector<PairTableRow> rows = {
        {"ToS_GETURL", "ToC_GETURL", "/get_url", "version:text", "server_url:text"},
        {"ToS_CONNECT", "ToC_CONNECT", "/connect", "os:text version:text",
         "cache_reset_version:list<text> cdn_res_url:text kwp_version:map<text> login_reward:text "
         "review_version:text session_token:text store_url:text store_version:text system_notice:text"},
        {"ToS_REGIST", "ToC_REGIST", "/regist", kOptions, "access_token:text user_id:text"},
        {"ToS_AUTH", "ToC_AUTH", "/auth",
         "access_token:text adid:text appsflyerid:text country_code:text device:text lang:text nickname:text "
         "os:text osver:text version:text",
         "session_token:text user_id:text"},
        {"ToS_INIT", "ToC_INIT", "/game", "device_token:text friend_id_list:list<text> options:map<text>",
         "device_token:text friends_info:map<P_FriendInfo> head_stage:int init_options:map<text> "
         "league_grade:int league_head_stage:int league_info:list<P_LeagueInfo> league_stage_num:int "
         "mail_list:list<P_CMail> max_area:int settings:map<text> stage_info:map<P_StageInfo> "
         "user_status:int"},
        {"ToS_EVENT_INFO", "ToC_EVENT_INFO", "/game", kOptions,
         "ad_counts:map<int> ad_next_time:map<int> deco_tuto:int init_options:map<text> piggy_coin:int "
         "star_box_num:int three_support:int tournament_grade:int tournament_info:list<P_TournamentInfo>"},
        {"ToS_GET_DECO", "ToC_GET_DECO", "/game", "init:int options:map<text>",
         "equip:map<list<text>> hold:list<text> options:map<text>"},
        {"ToS_EXIST_USER", "ToC_EXIST_USER", "/exist_user", kOptions,
         "exist_flag:int head_stage:int options:map<text>"},
        {"ToS_TRANSFER", "ToC_TRANSFER", "/transfer", "access_token:text guest_id:text options:map<text>",
         kOptions},
        {"ToS_CHECK_VER", "ToC_CHECK_VER", "/game", kOptions, kOptions},
        {"ToS_PLAY_GAME", "ToC_PLAY_GAME", "/game", "mode:text stage_number:int start_items:list<text>",
         "play_session:text score_boundary:list<text>"},
        {"ToS_FINISH_GAME", "ToC_FINISH_GAME", "/game",
         "options:map<text> play_session:text score:int star:int",
         "ad_counts:map<int> head_stage:int league_grade:int league_info:list<P_LeagueInfo> "
         "league_stage_num:int options:map<text> piggy_coin:int score:int star:int star_num:int "
         "three_support:int tournament_grade:int tournament_info:list<P_TournamentInfo> "
         "updated_friend_info:map<P_FriendInfo>"},
        {"ToS_STAGE_SCORE", "ToC_STAGE_SCORE", "/game", "mode:text stage_number:int",
         "options:map<text> score_list:list<P_StageScore> stage_num:int"},
        {"ToS_USE_ITEM", "ToC_USE_ITEM", "/game",
         "amount:int item_code:text play_session:text stage_number:int", "options:map<text> use_flag:int"},
        {"ToS_BUY_ITEM", "ToC_BUY_ITEM", "/game",
         "amount:int options:map<text> play_session:text price:text price_type:text product_code:text "
         "stage_number:int",
         "buy_flag:int options:map<text>"},
        {"ToS_PAYMENT", "ToC_PAYMENT", "/game",
         "currency:text options:map<text> price:text product_code:text signature:text signed_data:text "
         "transaction_data:text",
         "options:map<text> payment_id:text product_code:text result:text"},
        {"ToS_GET_PRICE", "ToC_GET_PRICE", "/game", kOptions, kOptions},
        {"ToS_LIFE_TICK", "ToC_LIFE_TICK", "/game", kOptions, kOptions},
        {"ToS_SEND_MAIL", "ToC_SEND_MAIL", "/game", "friend_id:list<text> mail_type:text options:map<text>",
         "friends_info:map<P_FriendInfo> options:map<text>"},
        {"ToS_LOAD_MAIL", "ToC_LOAD_MAIL", "/game", kOptions, "mail_list:list<P_CMail>"},
        {"ToS_ACCEPT_MAIL", "ToC_ACCEPT_MAIL", "/game", "ad_network:text mail_id:text", "result:int"},
        {"ToS_NOTICE_BOARD", "ToC_NOTICE_BOARD", "/game", kOptions, kOptions},
        {"ToS_SETTING", "ToC_SETTING", "/game", "device_token:text options:map<text>",
         "options:map<text> result:int"},
        {"ToS_USER_QNA", "ToC_USER_QNA", "/qna",
         "device:text options:map<text> os:text osver:text version:text", "options:map<text> url:text"},
        {"ToS_GET_RANK", "ToC_GET_RANK", "/game", "friend_list:list<text> mode:text",
         "options:map<text> rank_info:list<P_RankInfo>"},
        {"ToS_GET_TOURNAMENT", "ToC_GET_TOURNAMENT", "/game", kOptions,
         "options:map<text> result:int tournament_grade:int tournament_info:list<P_TournamentInfo>"},
        {"ToS_GET_LEAGUE", "ToC_GET_LEAGUE", "/game", kOptions,
         "league_grade:int league_info:list<P_LeagueInfo> options:map<text> result:int"},
        {"ToS_START_AD", "ToC_START_AD", "/game",
         "ad_max_count:int ad_onoff:int ad_type:text options:map<text>",
         "next_time:int options:map<text> result:int session_key:text"},
        {"ToS_END_AD", "ToC_END_AD", "/game",
         "ad_network:text ad_type:text options:map<text> session_key:text",
         "count:int next_time:int options:map<text> result:int"},
        {"ToS_EQUIP_DECO", "ToC_EQUIP_DECO", "/game", "deco_id:text group_id:int options:map<text>",
         "options:map<text> result:text"},
        {"ToS_REWARD_STARBOX", "ToC_REWARD_STARBOX", "/game", kOptions, "result:int star_num:int"},
    };
    return rows;
}

std::string RecordKeysText(std::string_view record) {
    // Payload records are returned as they stand, with no base keys, because they are nested
    // values and not messages of their own.
    if (const auto it = kPayloadKeys.find(record); it != kPayloadKeys.end()) return std::string(it->second);
    // The bases can be asked for by name too, which gives their keys alone.
    if (record == "ToS_PACKETBASE") return std::string(kRequestBaseKeys);
    if (record == "ToC_PACKETBASE") return std::string(kReplyBaseKeys);
    if (record == "ToC_ERROR") return Join(kReplyBaseKeys, kErrorKeys);
    for (const auto& row : PairTable()) {
        // For example, ToS_GETURL gives "pseq:int s_time:int session_token:text user_id:text
        // version:text": the base keys first, then the row's own.
        if (row.request == record) return Join(kRequestBaseKeys, row.requestKeys);
        // The same on the reply side: ToC_GETURL has the 13 base keys and then server_url, 14 in
        // all.
        if (row.reply == record) return Join(kReplyBaseKeys, row.replyKeys);
    }
    // An unknown name is no error here. ParseKeyList would turn the empty text into a record
    // without keys, so a caller has to test for it, as RowKeys does, or a misspelt name goes
    // unnoticed.
    return {};
}

}  // namespace wiretest
