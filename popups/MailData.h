#pragma once

#include <cstdint>
#include <map>
#include <string>

// One mail of the mailbox.
struct MailData {
    // The server's id; the key in the store.
    std::string mail_id;
    // "LIFE", "REQ_LIFE", "ITEM", "MESSAGE" or "AD".
    std::string mail_type;
    // Such as "invite_heart", "ad_mail", "league" or "tournament".
    std::string mail_subType;
    std::string sender_id;
    // Display title and body, built when the mail is made.
    std::string text;
    std::string message;
    int32_t expired_sec = -1;
    // When the mail was sent, UTC seconds since 1970.
    int64_t mail_time = -1;
    // When it expires, UTC seconds since 1970; 0 for never.
    int64_t end_time = -1;
    // Item code to amount.
    std::map<std::string, int32_t> rewards;
    // "ETC" (sort tie-break) and "GRADE" (league rank) are read.
    std::map<std::string, std::string> options;

    // Seconds from now until the time, never below 0.
    static int64_t GetLeftMailTime(int64_t time);
};
