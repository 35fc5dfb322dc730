/*
 * Gives the popup layer its shared names as compile-time string constants, grouped in structs that
 * act as namespaces, with two integer enums beside them. Constants of different groups have the
 * same type, so the compiler does not stop a button name from being compared with a result name.
 * They view string literals, which live as long as the program, so a callback such as the one in
 * PopupView::CloseOnClick can keep one without copying its text.
 */
#pragma once

#include <string_view>

// The popup vocabulary: the type, sub-type, button, result and action names that records,
// server rows and views share.

struct PopupType {
    static constexpr std::string_view TEXT = "TEXT";
    static constexpr std::string_view IMG = "IMG";
    static constexpr std::string_view EVENT_AREA = "EVENT_AREA";
    static constexpr std::string_view STAR_BOX = "STAR_BOX";
    static constexpr std::string_view ATTENDANCE = "ATTENDANCE";
    static constexpr std::string_view REVIEW = "REVIEW";
    static constexpr std::string_view REV_ITEM = "REV_ITEM";
    static constexpr std::string_view WEB_VIEW = "WEB_VIEW";
    static constexpr std::string_view CLIENT_REV_ITEM = "CLIENT_REV_ITEM";
    static constexpr std::string_view REV_SPECIAL_ITEM = "REV_SPECIAL_ITEM";
    static constexpr std::string_view EVENT_FAIL = "EVENT_FAIL";
    static constexpr std::string_view COMMON = "COMMON";
    static constexpr std::string_view MEDIUMNOTICE = "MEDIUMNOTICE";
    static constexpr std::string_view ANOTHER_COMMON = "ANOTHER_COMMON";
    // The text is shorter than the constant's name: data has to say "TOURNAMENT" to match.
    static constexpr std::string_view TOURNAMENT_NOTI = "TOURNAMENT";
    static constexpr std::string_view TOURNAMENT_RANK = "TOURNAMENT_RANK";
    static constexpr std::string_view STARLEAGUE_REWARD_POPUP = "STARLEAGUE_REWARD_POPUP";
    static constexpr std::string_view CHAMPIONSLEAGUE_REWARD_POPUP = "CHAMPIONSLEAGUE_REWARD_POPUP";
    // Matches on "THREE_SUPPORT", which shares nothing with the constant's name.
    static constexpr std::string_view LADY_BUG_CROWN = "THREE_SUPPORT";
    static constexpr std::string_view NOTICE_POPUP = "NOTICE_BOARD";
    static constexpr std::string_view FRIENDINVITE = "FriendContentsPopup";
    static constexpr std::string_view SLIDE = "SLIDE";
};

struct PopupSubType {
    static constexpr std::string_view NONE = "NONE";
    static constexpr std::string_view TODAY_CHECK = "TODAY_CHECK";
};

// Which buttons a popup view shows; the views decide what each value means.
struct PopupButtonType {
    static constexpr std::string_view NONE = "NONE";
    // Comparison is case-sensitive: "Close" here does not equal PopupButtonResult::CLOSE, which is
    // "CLOSE", while OK has the same text in both groups.
    static constexpr std::string_view Close = "Close";
    static constexpr std::string_view Detail = "Detail";
    static constexpr std::string_view Play = "Play";
    static constexpr std::string_view CONFIRM = "CONFIRM";
    static constexpr std::string_view YESNO = "YESNO";
    static constexpr std::string_view ACCEPT = "ACCEPT";
    static constexpr std::string_view DELETE = "DELETE";
    static constexpr std::string_view PERMISSION = "PERMISSION";
    static constexpr std::string_view BUY = "BUY";
    static constexpr std::string_view OK = "OK";
};

// What a popup reports when it closes; the back key reports CLOSE.
struct PopupButtonResult {
    // QuitPopup::Hide compares with this value to decide whether the application ends.
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view CLOSE = "CLOSE";
};

// The actions run after a record's callback when its result is OK.
struct PopupActionType {
    static constexpr std::string_view NONE = "NONE";
    static constexpr std::string_view Web = "Web";
    static constexpr std::string_view Game = "Game";
    static constexpr std::string_view Link = "Link";
    static constexpr std::string_view EventArea = "EventArea";
    static constexpr std::string_view RESTART = "RESTART";
    static constexpr std::string_view TERMINATE = "TERMINATE";
    static constexpr std::string_view LOGOUT = "LOGOUT";
};

// The numbers are written out, so reordering the entries changes no value. As a scoped enum it
// needs a cast to or from int.
enum class NoticeSize : int {
    Mediume = 0,
    Small = 1,
};

// ContentsType{} is None, since None is 0.
enum class ContentsType : int {
    None = 0,
    Image = 1,
    Spine = 2,
    Texture = 3,
};
