#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/Payloads.h"
#include "net/WireContainers.h"
#include "popups/MailData.h"
#include "popups/SaveMailData.h"

struct FriendInfo;

// The player's mailbox as the server holds it, by mail id in the order the mails were stored,
// and the count of new mails the lobby shows. Filled from server replies only; lives in memory.
class MailProcessData {
public:
    // What the store needs of other parts of the client. Unplugged: no sender is a friend, and a
    // deleted mail asks for nothing.
    struct Hooks {
        // The friend record of a user id, or null (FriendsData.GetFriendInfo).
        std::function<const FriendInfo*(const std::string& userId)> getFriendInfo;
        // Asks the server for the mail list again (NetworkConnector.LoadMail, no callback).
        std::function<void()> requestLoadMail;
    };
    static void SetHooks(Hooks hooks);
    // The request layer's mail-list request, used when the hooks bring none (the request layer
    // plugs it when it starts, whatever the client state plugs later).
    static void SetRequestLoadMail(std::function<void()> request);
    static void ResetForTests();

    int32_t newMailCount() const { return _newMailCount; }
    // Stores the count, then broadcasts "RefrshMessageCount".
    void newMailCount(int32_t value);
    // A reply's `new_mail_count`: 0 and -1 (an absent field reads 0) leave the count; any other
    // value writes the larger of 0 and the value.
    void ApplyReplyNewMailCount(int32_t replyValue);

    void ClearMailData();
    // Makes and stores each mail (replacing one with the same id), then broadcasts
    // "RefreshMessageList" once; an absent list does nothing.
    void SetMailData(const WireList<P_CMail>& mailList);
    static MailData CreateMailData(const P_CMail& mail);

    // The mails in display order: those that never expire (newest first, then by "ETC"), the
    // "AD" mails in the store's order, then the others (the one that expires last first).
    std::vector<MailData> GetMailDataList() const;
    // Negative when a goes first.
    static int32_t SortMailTime(const MailData& a, const MailData& b);
    static int32_t SortExpireTime(const MailData& a, const MailData& b);

    static bool CheckTimeOutMail(const MailData& mail);
    // Removes every expired mail; sends and broadcasts nothing.
    void DeleteTimeOutMailsAndNotSnedLoadMailList();
    // Removes the mail when stored, then asks the server for the list again; an empty id does
    // nothing.
    void DeleteMail(const std::string& mailId);

    // The stored mail, or null.
    const MailData* GetMailData(const std::string& mailId) const;
    size_t GetMailCount() const { return _mailDataDic.size(); }

    // Save record (kind Mails). A saved mail has no sub kind and no end time: loaded mails never
    // expire. Loading replaces the store and the count without notifications.
    SaveMailDataList GetSaveData() const;
    void LoadSaveData(const SaveMailDataList& saveData);

private:
    void Store(MailData mail);
    void Remove(const std::string& mailId);

    std::map<std::string, MailData> _mailDataDic;
    // The ids of _mailDataDic in the order they were first stored.
    std::vector<std::string> _mailOrder;
    int32_t _newMailCount = 0;

    static Hooks& GetHooks();
};
