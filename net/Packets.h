#pragma once

// Packet records of the game-server protocol: every request is a ToS_ record and every reply a
// ToC_ record; the record's name (kName) is its name on the wire (`cmd`).
//
// Encoding (engine/codec/JsonRecord.h): one JSON object whose keys are the field names; every
// field is always written, unset ones with their defaults (empty text, 0, null for a list or map,
// see net/WireContainers.h). When a record is read, an absent or wrong-typed key keeps the
// default. Requests derive from ToS_PACKETBASE and replies from ToC_PACKETBASE; the base's fields
// are listed in each record's CODEC_RECORD_EXTERN (TOS_PACKET_RECORD, TOC_PACKET_RECORD), so they
// are written and read with the record's own. The records' readers and writers (here and in
// net/Payloads.h) are compiled once, in net/Packets.cpp.
//
// Each request names its reply type (Reply) and its URL path (kPath). "/get_url" lies on the
// entry server, every other path on the game server. kPacketInfos lists the 31 pairs.
//
//   ToS_FINISH_GAME packet;
//   packet.score = 1200;
//   std::string body = SerializeRequest(packet);
//   ToC_FINISH_GAME reply;
//   if (ParseReply(replyJson, reply)) use(reply.head_stage, reply.updated_friend_info["u1"]);

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/JsonRecord.h"
#include "net/Payloads.h"
#include "net/WireContainers.h"

// Base of every request record.
struct ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_PACKETBASE";
    // Sequence number, stamped by the transport.
    int32_t pseq = 0;
    // Never set; always 0.
    int32_t s_time = 0;
    // Empty before the login and for the requests that go without it.
    std::string session_token;
    // The player's user id; empty for the requests that go without it.
    std::string user_id;
};
CODEC_RECORD_EXTERN(ToS_PACKETBASE, pseq, s_time, session_token, user_id)

// Base of every reply record: the shared reply fields.
struct ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_PACKETBASE";
    // The server events that are open.
    WireList<P_EventInfo> event_info;
    // Item code to the count the player holds.
    WireMap<int32_t> item_data;
    // "life": lives held, -1 meaning unlimited; "next_time": seconds to the next life, or of the
    // unlimited period left.
    WireMap<int32_t> life;
    // Unread mail count; 0 and -1 leave the count unchanged.
    int32_t new_mail_count = 0;
    int32_t orange = 0;
    // Package key to package offer.
    WireMap<P_PackageInfo> pkg_price_data;
    WireList<P_PopupInfo> popups;
    // Price category ("LIFE", "BOOSTER", "CONTINUE", "START", "PAYMENT") to item code to its
    // price steps.
    WireMap<WireMap<WireList<P_Price>>> price_data;
    // Sale key to its period: two UTC date texts joined by a tilde.
    WireMap<std::string> price_time;
    WireList<P_RewardInfo> reward_info;
    // "ruby": paid rubies; "free": free rubies.
    WireMap<int32_t> ruby;
    // Ruby-shop product key to product.
    WireMap<P_Ruby_Price> ruby_price_data;
    // Server clock, UTC seconds since 1970; 0 means not sent.
    int32_t server_time = 0;
};
CODEC_RECORD_EXTERN(ToC_PACKETBASE, event_info, item_data, life, new_mail_count, orange, pkg_price_data,
                    popups, price_data, price_time, reward_info, ruby, ruby_price_data, server_time)

// CODEC_RECORD_EXTERN of a request or reply record: the base's fields, then the record's own.
#define TOS_PACKET_RECORD(Type, ...) \
    CODEC_RECORD_EXTERN(Type, pseq, s_time, session_token, user_id, __VA_ARGS__)
#define TOC_PACKET_RECORD(Type, ...)                                                                       \
    CODEC_RECORD_EXTERN(Type, event_info, item_data, life, new_mail_count, orange, pkg_price_data, popups, \
                        price_data, price_time, reward_info, ruby, ruby_price_data, server_time,           \
                        __VA_ARGS__)

// The error reply, from the server or made by the transport itself.
struct ToC_ERROR : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_ERROR";
    int32_t action = 0;
    // The request name the error belongs to.
    std::string cmd;
    // The error code as decimal text; empty for the transport's own errors.
    std::string code;
    std::string etc;
    // Error text; "lockRequest" for the transport's lock error, else its transport error text.
    std::string message;
    std::string title;
};
TOC_PACKET_RECORD(ToC_ERROR, action, cmd, code, etc, message, title)

// ---- Login and account ----

struct ToC_GETURL : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_GETURL";
    // Base address of the game server.
    std::string server_url;
};
TOC_PACKET_RECORD(ToC_GETURL, server_url)

// On the entry server; user_id and session_token empty.
struct ToS_GETURL : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_GETURL";
    static constexpr std::string_view kPath = "/get_url";
    using Reply = ToC_GETURL;
    // The client's build version, "major.minor.patch".
    std::string version;
};
TOS_PACKET_RECORD(ToS_GETURL, version)

struct ToC_CONNECT : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_CONNECT";
    // Versions whose content cache must be cleared.
    WireList<std::string> cache_reset_version;
    // Content-server base address for asset bundles.
    std::string cdn_res_url;
    // "version": the stage data file's version on the content server; "url": its address.
    WireMap<std::string> kwp_version;
    // Two values joined by a colon; the second is the Facebook login reward count.
    std::string login_reward;
    std::string review_version;
    std::string session_token;
    // The store page address.
    std::string store_url;
    // A JSON object as text with the versions "MIN" (forced update below) and "MAX" (offered).
    std::string store_version;
    // Text id of a notice shown before the start-up goes on; empty for none.
    std::string system_notice;
};
TOC_PACKET_RECORD(ToC_CONNECT, cache_reset_version, cdn_res_url, kwp_version, login_reward, review_version,
                  session_token, store_url, store_version, system_notice)

// user_id and session_token empty.
struct ToS_CONNECT : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_CONNECT";
    static constexpr std::string_view kPath = "/connect";
    using Reply = ToC_CONNECT;
    // Platform short code, "A".
    std::string os;
    std::string version;
};
TOS_PACKET_RECORD(ToS_CONNECT, os, version)

struct ToC_REGIST : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_REGIST";
    // The new guest account's access token.
    std::string access_token;
    // The new guest account's user id.
    std::string user_id;
};
TOC_PACKET_RECORD(ToC_REGIST, access_token, user_id)

// user_id and session_token empty.
struct ToS_REGIST : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_REGIST";
    static constexpr std::string_view kPath = "/regist";
    using Reply = ToC_REGIST;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_REGIST, options)

struct ToC_AUTH : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_AUTH";
    // The new session token.
    std::string session_token;
    // The account's user id; its MD5 becomes the envelope's `uid`.
    std::string user_id;
};
TOC_PACKET_RECORD(ToC_AUTH, session_token, user_id)

// user_id set, session_token empty.
struct ToS_AUTH : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_AUTH";
    static constexpr std::string_view kPath = "/auth";
    using Reply = ToC_AUTH;
    // The Facebook access token when logged in to Facebook, else the guest access token.
    std::string access_token;
    // The device's advertising id.
    std::string adid;
    // The install-attribution id of the device.
    std::string appsflyerid;
    std::string country_code;
    // The device model name.
    std::string device;
    // "ENG", "GER", "JAP", "KOR", "RUS", "SPA", "CHIS", "CHIT" or "NONE".
    std::string lang;
    // The Facebook name when logged in to Facebook, else empty.
    std::string nickname;
    std::string os;
    std::string osver;
    std::string version;
};
TOS_PACKET_RECORD(ToS_AUTH, access_token, adid, appsflyerid, country_code, device, lang, nickname, os, osver,
                  version)

struct ToC_INIT : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_INIT";
    std::string device_token;
    // Friend user id to friend data.
    WireMap<P_FriendInfo> friends_info;
    // The player's head stage (next stage to play).
    int32_t head_stage = 0;
    // Server options for the client, stored whole.
    WireMap<std::string> init_options;
    int32_t league_grade = 0;
    int32_t league_head_stage = 0;
    // The champions-league ranking of the player's group.
    WireList<P_LeagueInfo> league_info;
    int32_t league_stage_num = 0;
    // The mailbox.
    WireList<P_CMail> mail_list;
    // The last chapter open to the player.
    int32_t max_area = 0;
    // The user's settings, such as "server_push", "night_push" and "hide_info".
    WireMap<std::string> settings;
    // Stage key (a prefix character, then the stage number) to the player's best result.
    WireMap<P_StageInfo> stage_info;
    int32_t user_status = 0;
};
TOC_PACKET_RECORD(ToC_INIT, device_token, friends_info, head_stage, init_options, league_grade,
                  league_head_stage, league_info, league_stage_num, mail_list, max_area, settings, stage_info,
                  user_status)

struct ToS_INIT : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_INIT";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_INIT;
    // The push-messaging token.
    std::string device_token;
    // Facebook ids of the player's friends who play; an empty list (not null) for a guest.
    WireList<std::string> friend_id_list;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_INIT, device_token, friend_id_list, options)

struct ToC_EVENT_INFO : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_EVENT_INFO";
    // Ad key to the number of ads of that placement watched.
    WireMap<int32_t> ad_counts;
    // Ad key to the UTC time from which the next ad of that placement may be watched.
    WireMap<int32_t> ad_next_time;
    // 1 when the decoration tutorial is due.
    int32_t deco_tuto = 0;
    WireMap<std::string> init_options;
    // Piggy-bank coins; 0 leaves the count unchanged.
    int32_t piggy_coin = 0;
    int32_t star_box_num = 0;
    // The lady-bug crown level.
    int32_t three_support = 0;
    int32_t tournament_grade = 0;
    WireList<P_TournamentInfo> tournament_info;
};
TOC_PACKET_RECORD(ToC_EVENT_INFO, ad_counts, ad_next_time, deco_tuto, init_options, piggy_coin, star_box_num,
                  three_support, tournament_grade, tournament_info)

struct ToS_EVENT_INFO : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_EVENT_INFO";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_EVENT_INFO;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_EVENT_INFO, options)

struct ToC_GET_DECO : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_GET_DECO";
    // Plate name ("g0", "g1", ...) to the decoration ids equipped on it, one per layer.
    WireMap<WireList<std::string>> equip;
    // Ids of the decorations the player holds.
    WireList<std::string> hold;
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_GET_DECO, equip, hold, options)

struct ToS_GET_DECO : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_GET_DECO";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_GET_DECO;
    // 1 when sent by the login chain, 0 when sent by the lobby's decoration button.
    int32_t init = 0;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_GET_DECO, init, options)

struct ToC_EXIST_USER : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_EXIST_USER";
    // 1: an account already exists for that id; 0 or 2: the id counts as free.
    int32_t exist_flag = 0;
    int32_t head_stage = 0;
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_EXIST_USER, exist_flag, head_stage, options)

// user_id = the Facebook id asked about; session_token empty.
struct ToS_EXIST_USER : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_EXIST_USER";
    static constexpr std::string_view kPath = "/exist_user";
    using Reply = ToC_EXIST_USER;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_EXIST_USER, options)

struct ToC_TRANSFER : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_TRANSFER";
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_TRANSFER, options)

// user_id = the Facebook id; session_token empty.
struct ToS_TRANSFER : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_TRANSFER";
    static constexpr std::string_view kPath = "/transfer";
    using Reply = ToC_TRANSFER;
    // The Facebook access token.
    std::string access_token;
    // The guest user id whose account moves.
    std::string guest_id;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_TRANSFER, access_token, guest_id, options)

struct ToC_CHECK_VER : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_CHECK_VER";
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_CHECK_VER, options)

struct ToS_CHECK_VER : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_CHECK_VER";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_CHECK_VER;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_CHECK_VER, options)

// ---- Stage play ----

struct ToC_PLAY_GAME : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_PLAY_GAME";
    // Sent back with the finish report and item uses.
    std::string play_session;
    WireList<std::string> score_boundary;
};
TOC_PACKET_RECORD(ToC_PLAY_GAME, play_session, score_boundary)

struct ToS_PLAY_GAME : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_PLAY_GAME";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_PLAY_GAME;
    // "N" normal, "E" event, "L" champions league; empty for the first stage played from the title.
    std::string mode;
    // The stage number; for "L" the champions-league head stage.
    int32_t stage_number = 0;
    // Item codes of the start items used.
    WireList<std::string> start_items;
};
TOS_PACKET_RECORD(ToS_PLAY_GAME, mode, stage_number, start_items)

struct ToC_FINISH_GAME : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_FINISH_GAME";
    // As in ToC_EVENT_INFO.
    WireMap<int32_t> ad_counts;
    // New head stage (or champions-league head stage in a league play).
    int32_t head_stage = 0;
    int32_t league_grade = 0;
    WireList<P_LeagueInfo> league_info;
    int32_t league_stage_num = 0;
    WireMap<std::string> options;
    // Piggy-bank coins; 0 leaves the count unchanged.
    int32_t piggy_coin = 0;
    int32_t score = 0;
    int32_t star = 0;
    // Stars collected toward the star box.
    int32_t star_num = 0;
    int32_t three_support = 0;
    int32_t tournament_grade = 0;
    WireList<P_TournamentInfo> tournament_info;
    // Friends whose data changed.
    WireMap<P_FriendInfo> updated_friend_info;
};
TOC_PACKET_RECORD(ToC_FINISH_GAME, ad_counts, head_stage, league_grade, league_info, league_stage_num,
                  options, piggy_coin, score, star, star_num, three_support, tournament_grade,
                  tournament_info, updated_friend_info)

struct ToS_FINISH_GAME : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_FINISH_GAME";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_FINISH_GAME;
    // The play report of the stage, made by the caller.
    WireMap<std::string> options;
    // The play session of the play request.
    std::string play_session;
    int32_t score = 0;
    // Stars earned, 0 to 3.
    int32_t star = 0;
};
TOS_PACKET_RECORD(ToS_FINISH_GAME, options, play_session, score, star)

struct ToC_STAGE_SCORE : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_STAGE_SCORE";
    WireMap<std::string> options;
    // The friends' scores on the stage, best first.
    WireList<P_StageScore> score_list;
    int32_t stage_num = 0;
};
TOC_PACKET_RECORD(ToC_STAGE_SCORE, options, score_list, stage_num)

struct ToS_STAGE_SCORE : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_STAGE_SCORE";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_STAGE_SCORE;
    // "N" normal stage, "E" event stage.
    std::string mode;
    int32_t stage_number = 0;
};
TOS_PACKET_RECORD(ToS_STAGE_SCORE, mode, stage_number)

struct ToC_USE_ITEM : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_USE_ITEM";
    WireMap<std::string> options;
    // 1: use accepted; 2: refused.
    int32_t use_flag = 0;
};
TOC_PACKET_RECORD(ToC_USE_ITEM, options, use_flag)

struct ToS_USE_ITEM : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_USE_ITEM";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_USE_ITEM;
    int32_t amount = 0;
    // The booster's item code.
    std::string item_code;
    std::string play_session;
    // The stage in play.
    int32_t stage_number = 0;
};
TOS_PACKET_RECORD(ToS_USE_ITEM, amount, item_code, play_session, stage_number)

// ---- Shop, purchase and lives ----

struct ToC_BUY_ITEM : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_BUY_ITEM";
    // 1: bought; 2: refused.
    int32_t buy_flag = 0;
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_BUY_ITEM, buy_flag, options)

struct ToS_BUY_ITEM : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_BUY_ITEM";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_BUY_ITEM;
    int32_t amount = 0;
    WireMap<std::string> options;
    // Not set (empty).
    std::string play_session;
    // The price shown to the player.
    std::string price;
    // The currency, such as "RUBY".
    std::string price_type;
    // The item code bought.
    std::string product_code;
    // Not set (0).
    int32_t stage_number = 0;
};
TOS_PACKET_RECORD(ToS_BUY_ITEM, amount, options, play_session, price, price_type, product_code, stage_number)

struct ToC_PAYMENT : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_PAYMENT";
    WireMap<std::string> options;
    std::string payment_id;
    // The product granted.
    std::string product_code;
    // "SUCCESS" or "FAIL".
    std::string result;
};
TOC_PACKET_RECORD(ToC_PAYMENT, options, payment_id, product_code, result)

struct ToS_PAYMENT : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_PAYMENT";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_PAYMENT;
    // The store's currency code of the price.
    std::string currency;
    WireMap<std::string> options;
    // The store price.
    std::string price;
    // The game-server product code of the store product.
    std::string product_code;
    // The store's signature of the purchase.
    std::string signature;
    // The store's signed purchase data.
    std::string signed_data;
    // Not set (empty).
    std::string transaction_data;
};
TOS_PACKET_RECORD(ToS_PAYMENT, currency, options, price, product_code, signature, signed_data,
                  transaction_data)

struct ToC_GET_PRICE : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_GET_PRICE";
    // The prices come in the shared fields.
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_GET_PRICE, options)

struct ToS_GET_PRICE : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_GET_PRICE";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_GET_PRICE;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_GET_PRICE, options)

struct ToC_LIFE_TICK : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_LIFE_TICK";
    // Lives come in the shared `life`.
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_LIFE_TICK, options)

struct ToS_LIFE_TICK : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_LIFE_TICK";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_LIFE_TICK;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_LIFE_TICK, options)

// ---- Mail, notices, settings and inquiries ----

struct ToC_SEND_MAIL : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_SEND_MAIL";
    // The friends addressed, updated (heart-request cool-downs).
    WireMap<P_FriendInfo> friends_info;
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_SEND_MAIL, friends_info, options)

struct ToS_SEND_MAIL : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_SEND_MAIL";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_SEND_MAIL;
    // User ids of the friends addressed.
    WireList<std::string> friend_id;
    // "REQ_LIFE": ask for a life; "LIFE": send a life.
    std::string mail_type;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_SEND_MAIL, friend_id, mail_type, options)

struct ToC_LOAD_MAIL : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_LOAD_MAIL";
    // The mailbox.
    WireList<P_CMail> mail_list;
};
TOC_PACKET_RECORD(ToC_LOAD_MAIL, mail_list)

struct ToS_LOAD_MAIL : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_LOAD_MAIL";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_LOAD_MAIL;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_LOAD_MAIL, options)

struct ToC_ACCEPT_MAIL : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_ACCEPT_MAIL";
    // 1: accepted; 0 and 2: refused.
    int32_t result = 0;
};
TOC_PACKET_RECORD(ToC_ACCEPT_MAIL, result)

struct ToS_ACCEPT_MAIL : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_ACCEPT_MAIL";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_ACCEPT_MAIL;
    // The ad network that showed the ad, for an ad mail; else empty.
    std::string ad_network;
    // The mail accepted.
    std::string mail_id;
};
TOS_PACKET_RECORD(ToS_ACCEPT_MAIL, ad_network, mail_id)

struct ToC_NOTICE_BOARD : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_NOTICE_BOARD";
    // The notices come in the shared `event_info`.
    WireMap<std::string> options;
};
TOC_PACKET_RECORD(ToC_NOTICE_BOARD, options)

struct ToS_NOTICE_BOARD : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_NOTICE_BOARD";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_NOTICE_BOARD;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_NOTICE_BOARD, options)

struct ToC_SETTING : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_SETTING";
    WireMap<std::string> options;
    int32_t result = 0;
};
TOC_PACKET_RECORD(ToC_SETTING, options, result)

struct ToS_SETTING : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_SETTING";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_SETTING;
    // The push-messaging token.
    std::string device_token;
    // The settings changed, such as "server_push" -> "1" or "0".
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_SETTING, device_token, options)

struct ToC_USER_QNA : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_USER_QNA";
    WireMap<std::string> options;
    // The support page the client opens.
    std::string url;
};
TOC_PACKET_RECORD(ToC_USER_QNA, options, url)

struct ToS_USER_QNA : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_USER_QNA";
    static constexpr std::string_view kPath = "/qna";
    using Reply = ToC_USER_QNA;
    std::string device;
    WireMap<std::string> options;
    std::string os;
    std::string osver;
    std::string version;
};
TOS_PACKET_RECORD(ToS_USER_QNA, device, options, os, osver, version)

// ---- Rankings and leagues ----

struct ToC_GET_RANK : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_GET_RANK";
    WireMap<std::string> options;
    // The ranking rows, in the server's order.
    WireList<P_RankInfo> rank_info;
};
TOC_PACKET_RECORD(ToC_GET_RANK, options, rank_info)

struct ToS_GET_RANK : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_GET_RANK";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_GET_RANK;
    // The user ids of the server friends, in mode "F" only; unset (null) otherwise.
    WireList<std::string> friend_list;
    // "F" friends, "G" all players, "H" best ranking.
    std::string mode;
};
TOS_PACKET_RECORD(ToS_GET_RANK, friend_list, mode)

struct ToC_GET_TOURNAMENT : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_GET_TOURNAMENT";
    WireMap<std::string> options;
    int32_t result = 0;
    // The player's star-league rank.
    int32_t tournament_grade = 0;
    // The star-league ranking.
    WireList<P_TournamentInfo> tournament_info;
};
TOC_PACKET_RECORD(ToC_GET_TOURNAMENT, options, result, tournament_grade, tournament_info)

struct ToS_GET_TOURNAMENT : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_GET_TOURNAMENT";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_GET_TOURNAMENT;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_GET_TOURNAMENT, options)

struct ToC_GET_LEAGUE : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_GET_LEAGUE";
    // The player's champions-league rank.
    int32_t league_grade = 0;
    // The league ranking of the player's group.
    WireList<P_LeagueInfo> league_info;
    WireMap<std::string> options;
    // 2: the league has a result to show.
    int32_t result = 0;
};
TOC_PACKET_RECORD(ToC_GET_LEAGUE, league_grade, league_info, options, result)

struct ToS_GET_LEAGUE : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_GET_LEAGUE";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_GET_LEAGUE;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_GET_LEAGUE, options)

// ---- Ads ----

struct ToC_START_AD : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_START_AD";
    int32_t next_time = 0;
    WireMap<std::string> options;
    // 1: the ad may be shown.
    int32_t result = 0;
    // Key of this ad view, sent back with ToS_END_AD.
    std::string session_key;
};
TOC_PACKET_RECORD(ToC_START_AD, next_time, options, result, session_key)

struct ToS_START_AD : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_START_AD";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_START_AD;
    // The maximum of the ad's counter, or 0 when the ad has no counter.
    int32_t ad_max_count = 0;
    // 1 when the ad's switch is on in the ad configuration, else 0.
    int32_t ad_onoff = 0;
    // The ad placement's server id.
    std::string ad_type;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_START_AD, ad_max_count, ad_onoff, ad_type, options)

struct ToC_END_AD : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_END_AD";
    // Ads of this placement watched.
    int32_t count = 0;
    // UTC time from which the next ad of this placement may be watched.
    int32_t next_time = 0;
    WireMap<std::string> options;
    // 1: the view counted and the reward is granted.
    int32_t result = 0;
};
TOC_PACKET_RECORD(ToC_END_AD, count, next_time, options, result)

struct ToS_END_AD : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_END_AD";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_END_AD;
    // The ad network that showed the ad.
    std::string ad_network;
    // The ad placement's server id.
    std::string ad_type;
    WireMap<std::string> options;
    // The key from ToC_START_AD.
    std::string session_key;
};
TOS_PACKET_RECORD(ToS_END_AD, ad_network, ad_type, options, session_key)

// ---- Decoration and star box ----

struct ToC_EQUIP_DECO : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_EQUIP_DECO";
    WireMap<std::string> options;
    // "1": equipped; "0" and "2" to "5": not equipped.
    std::string result;
};
TOC_PACKET_RECORD(ToC_EQUIP_DECO, options, result)

struct ToS_EQUIP_DECO : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_EQUIP_DECO";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_EQUIP_DECO;
    // The decoration to equip.
    std::string deco_id;
    // The plate group it goes on.
    int32_t group_id = 0;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_EQUIP_DECO, deco_id, group_id, options)

struct ToC_REWARD_STARBOX : ToC_PACKETBASE {
    static constexpr std::string_view kName = "ToC_REWARD_STARBOX";
    // The box the server picked, counted from 1; 0 or less: none.
    int32_t result = 0;
    // Stars collected toward the star box after this pick.
    int32_t star_num = 0;
};
TOC_PACKET_RECORD(ToC_REWARD_STARBOX, result, star_num)

struct ToS_REWARD_STARBOX : ToS_PACKETBASE {
    static constexpr std::string_view kName = "ToS_REWARD_STARBOX";
    static constexpr std::string_view kPath = "/game";
    using Reply = ToC_REWARD_STARBOX;
    WireMap<std::string> options;
};
TOS_PACKET_RECORD(ToS_REWARD_STARBOX, options)

// ---- Pairs and entry points ----

template <class T>
concept RequestRecord = std::derived_from<T, ToS_PACKETBASE>;

template <class T>
concept ReplyRecord = std::derived_from<T, ToC_PACKETBASE>;

// A request of one of the pairs: it names its reply and its path.
template <class T>
concept PairedRequest = RequestRecord<T> && ReplyRecord<typename T::Reply> && requires {
    { T::kPath } -> std::convertible_to<std::string_view>;
};

// One request and reply pair: the request name, the reply name and the URL path.
struct PacketInfo {
    std::string_view request;
    std::string_view reply;
    std::string_view path;
};

template <PairedRequest T>
constexpr PacketInfo PacketInfoOf() {
    return {T::kName, T::Reply::kName, T::kPath};
}

// The 31 request and reply pairs.
inline constexpr std::array<PacketInfo, 31> kPacketInfos = {
    PacketInfoOf<ToS_GETURL>(),         PacketInfoOf<ToS_CONNECT>(),        PacketInfoOf<ToS_REGIST>(),
    PacketInfoOf<ToS_AUTH>(),           PacketInfoOf<ToS_INIT>(),           PacketInfoOf<ToS_EVENT_INFO>(),
    PacketInfoOf<ToS_GET_DECO>(),       PacketInfoOf<ToS_EXIST_USER>(),     PacketInfoOf<ToS_TRANSFER>(),
    PacketInfoOf<ToS_CHECK_VER>(),      PacketInfoOf<ToS_PLAY_GAME>(),      PacketInfoOf<ToS_FINISH_GAME>(),
    PacketInfoOf<ToS_STAGE_SCORE>(),    PacketInfoOf<ToS_USE_ITEM>(),       PacketInfoOf<ToS_BUY_ITEM>(),
    PacketInfoOf<ToS_PAYMENT>(),        PacketInfoOf<ToS_GET_PRICE>(),      PacketInfoOf<ToS_LIFE_TICK>(),
    PacketInfoOf<ToS_SEND_MAIL>(),      PacketInfoOf<ToS_LOAD_MAIL>(),      PacketInfoOf<ToS_ACCEPT_MAIL>(),
    PacketInfoOf<ToS_NOTICE_BOARD>(),   PacketInfoOf<ToS_SETTING>(),        PacketInfoOf<ToS_USER_QNA>(),
    PacketInfoOf<ToS_GET_RANK>(),       PacketInfoOf<ToS_GET_TOURNAMENT>(), PacketInfoOf<ToS_GET_LEAGUE>(),
    PacketInfoOf<ToS_START_AD>(),       PacketInfoOf<ToS_END_AD>(),         PacketInfoOf<ToS_EQUIP_DECO>(),
    PacketInfoOf<ToS_REWARD_STARBOX>(),
};

// The pair of a request name; null for a name that is not a request.
const PacketInfo* FindPacketInfo(std::string_view request);

// The JSON text of a request record, every field present.
template <RequestRecord T>
std::string SerializeRequest(const T& packet) {
    return engine::codec::ToJsonText(packet);
}

// Reads reply JSON into `out`. False, leaving `out` untouched, when the text does not parse or
// is not an object; absent or wrong-typed keys keep what `out` holds (its defaults when fresh).
// Any reply JSON reads into any reply record (an error reply read as another record leaves
// that record's own fields at their defaults).
template <ReplyRecord T>
bool ParseReply(std::string_view json, T& out) {
    return engine::codec::ParseRecord(json, out);
}

// The server side of the same records (the development server): a request read from JSON and
// a reply written to JSON, by the same rules.
template <RequestRecord T>
bool ParseRequest(std::string_view json, T& out) {
    return engine::codec::ParseRecord(json, out);
}

template <ReplyRecord T>
std::string SerializeReply(const T& packet) {
    return engine::codec::ToJsonText(packet);
}
