/*
 * Keeps the mails in a map by id beside a vector of ids that remembers their order; Store and
 * Remove change both together. Server mails pass through CreateMailData into Store, and a
 * broadcast then tells the views to fetch a sorted copy with GetMailDataList. Friend lookup and
 * the list request come in as plugged functions, so the store does not call those parts directly.
 * Hooks and the fallback request are static and shared, while mails and the count belong to the
 * instance.
 */
#include "popups/MailProcessData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "social/FriendInfo.h"

namespace {

// The text of an id with {0} filled in; the bare text when it has no place for the name.
std::string FormatWithName(const std::string& textId, const std::string& name) {
    // FormatText gives an empty optional when it can't fill the pattern, and the unfilled pattern
    // is then used.
    const std::string pattern = Util::GetLanguageText(textId);
    return Util::FormatText(pattern, {name}).value_or(pattern);
}

// The text of an id, or the id itself when its text is empty.
std::string TextOrId(const std::string& textId) {
    std::string text = Util::GetLanguageText(textId);
    return text.empty() ? textId : text;
}

// Limits a 64-bit time to the 32-bit save field: 3000000000 becomes 2147483647 instead of wrapping
// to a negative value.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A mail without the option counts as 0, so it sorts level with an explicit "0".
int EtcOf(const MailData& mail) {
    const auto found = mail.options.find("ETC");
    return found == mail.options.end() ? 0 : Util::StringToInt(found->second);
}

}  // namespace

MailProcessData::Hooks& MailProcessData::GetHooks() {
    static Hooks hooks;
    return hooks;
}

// Replaces the whole set: a hook left empty in the argument is unplugged, even if it was set
// before.
void MailProcessData::SetHooks(Hooks hooks) {
    GetHooks() = std::move(hooks);
}

namespace {
std::function<void()>& RequestLayerLoadMail() {
    static std::function<void()> request;
    return request;
}
}  // namespace

void MailProcessData::SetRequestLoadMail(std::function<void()> request) {
    RequestLayerLoadMail() = std::move(request);
}

void MailProcessData::ResetForTests() {
    GetHooks() = Hooks{};
    RequestLayerLoadMail() = {};
}

void MailProcessData::newMailCount(int32_t value) {
    _newMailCount = value;
    Messenger::Broadcast(MessengerEvent::RefreshMessageCount);
}

void MailProcessData::ApplyReplyNewMailCount(int32_t replyValue) {
    // Past this check only values below -1 are negative: -5 stores 0, while 3 stores 3. Both
    // broadcast.
    if (replyValue == -1 || replyValue == 0) return;
    newMailCount(std::max(0, replyValue));
}

// Both containers are cleared together. The count stays and nothing is broadcast.
void MailProcessData::ClearMailData() {
    _mailDataDic.clear();
    _mailOrder.clear();
}

void MailProcessData::Store(MailData mail) {
    const auto found = _mailDataDic.find(mail.mail_id);
    if (found != _mailDataDic.end()) {
        // A known id is overwritten in place and keeps its position in _mailOrder.
        found->second = std::move(mail);
        return;
    }
    _mailOrder.push_back(mail.mail_id);
    // The id is copied out first, so the key does not depend on a mail that is moved in the same
    // call.
    std::string id = mail.mail_id;
    _mailDataDic.emplace(std::move(id), std::move(mail));
}

// mailId is read again after the map entry is erased, so it must not refer to the stored mail's
// own id string.
void MailProcessData::Remove(const std::string& mailId) {
    if (_mailDataDic.erase(mailId) == 0) return;
    std::erase(_mailOrder, mailId);
}

// Merges into the store: mails missing from the list stay unless they were cleared beforehand. A
// list that is present but empty still broadcasts, which lets the mailbox draw its empty state.
void MailProcessData::SetMailData(const WireList<P_CMail>& mailList) {
    if (mailList.IsNull()) return;
    for (const P_CMail& mail : mailList)
        Store(CreateMailData(mail));
    Messenger::Broadcast(MessengerEvent::RefreshMessageList);
}

MailData MailProcessData::CreateMailData(const P_CMail& mail) {
    MailData data;
    data.mail_id = mail.mail_id;
    data.mail_type = mail.mail_type;
    data.mail_subType = mail.sub_type;
    data.sender_id = mail.sender_id;

    const auto& getFriendInfo = GetHooks().getFriendInfo;
    // Without a hook or a friend record the sender is null, and text "612" takes the place of the
    // name below.
    const FriendInfo* sender = getFriendInfo ? getFriendInfo(mail.sender_id) : nullptr;
    if (mail.mail_type == "LIFE" || mail.mail_type == "REQ_LIFE") {
        const std::string name =
            sender ? Util::ReduceString(sender->userName, 16) : Util::GetLanguageText("612");
        data.text = FormatWithName(mail.mail_type == "LIFE" ? "610" : "609", name);
    } else if (mail.mail_type == "ITEM" || mail.mail_type == "MESSAGE") {
        // Title and message arrive as text ids. Mail types outside these two branches keep text
        // and message empty.
        data.text = TextOrId(mail.title);
        data.message = TextOrId(mail.message);
    }

    data.mail_time = mail.mail_time;
    data.end_time = mail.end_time;
    data.rewards = mail.rewards;
    data.options = mail.options;
    return data;
}

std::vector<MailData> MailProcessData::GetMailDataList() const {
    std::vector<MailData> lasting;
    std::vector<MailData> ads;
    std::vector<MailData> expiring;
    for (const std::string& id : _mailOrder) {
        const auto found = _mailDataDic.find(id);
        if (found == _mailDataDic.end()) continue;
        const MailData& mail = found->second;
        // The end time is tested before the type, so an "AD" mail with end time 0 goes among the
        // lasting ones.
        if (mail.end_time == 0)
            lasting.push_back(mail);
        else if (mail.mail_type == "AD")
            ads.push_back(mail);
        else
            expiring.push_back(mail);
    }
    // Stable sorts keep the stored order for ties. Lasting mails from times 100 and 300, one ad,
    // and mails ending at 50 and 90 come out as 300, 100, ad, 90, 50.
    std::stable_sort(lasting.begin(), lasting.end(),
                     [](const MailData& a, const MailData& b) { return SortMailTime(a, b) < 0; });
    std::stable_sort(expiring.begin(), expiring.end(),
                     [](const MailData& a, const MailData& b) { return SortExpireTime(a, b) < 0; });
    lasting.insert(lasting.end(), std::make_move_iterator(ads.begin()), std::make_move_iterator(ads.end()));
    lasting.insert(lasting.end(), std::make_move_iterator(expiring.begin()),
                   std::make_move_iterator(expiring.end()));
    return lasting;
}

// The newer mail goes first; at equal times the smaller "ETC" does, so 1 precedes 2.
int32_t MailProcessData::SortMailTime(const MailData& a, const MailData& b) {
    if (a.mail_time != b.mail_time) return a.mail_time > b.mail_time ? -1 : 1;
    const int etcA = EtcOf(a);
    const int etcB = EtcOf(b);
    if (etcA != etcB) return etcA < etcB ? -1 : 1;
    return 0;
}

int32_t MailProcessData::SortExpireTime(const MailData& a, const MailData& b) {
    if (a.end_time != b.end_time) return a.end_time > b.end_time ? -1 : 1;
    return 0;
}

bool MailProcessData::CheckTimeOutMail(const MailData& mail) {
    // End time 0 means no expiry, so it is ruled out before the remaining time is looked at.
    return mail.end_time != 0 && MailData::GetLeftMailTime(mail.end_time) == 0;
}

void MailProcessData::DeleteTimeOutMailsAndNotSnedLoadMailList() {
    if (_mailDataDic.empty()) return;
    // Ids are copied out first because erasing inside the loop over the map would invalidate its
    // iterator.
    std::vector<std::string> expired;
    for (const auto& [id, mail] : _mailDataDic)
        if (CheckTimeOutMail(mail)) expired.push_back(id);
    for (const std::string& id : expired)
        Remove(id);
}

void MailProcessData::DeleteMail(const std::string& mailId) {
    if (mailId.empty()) return;
    Remove(mailId);
    // At most one request is sent, with the hook taking precedence. The removal itself broadcasts
    // nothing; views redraw when the new list is stored.
    if (const std::function<void()>& requestLoadMail = GetHooks().requestLoadMail)
        requestLoadMail();
    else if (const std::function<void()>& request = RequestLayerLoadMail())
        request();
    else
        engine::Log::Debug("mail ", mailId, " removed; no mail-list request is plugged in");
}

// The pointer survives changes to other mails, as map nodes do not move, but not the removal of
// this one.
const MailData* MailProcessData::GetMailData(const std::string& mailId) const {
    const auto found = _mailDataDic.find(mailId);
    return found == _mailDataDic.end() ? nullptr : &found->second;
}

SaveMailDataList MailProcessData::GetSaveData() const {
    SaveMailDataList saveData;
    saveData.newMailCount = _newMailCount;
    // Walking _mailOrder rather than the map saves the mails in stored order, which loading then
    // restores.
    for (const std::string& id : _mailOrder) {
        const auto found = _mailDataDic.find(id);
        if (found == _mailDataDic.end()) continue;
        const MailData& mail = found->second;
        saveData.items.push_back(SaveMailData{mail.mail_id, mail.mail_type, mail.sender_id, mail.text,
                                              mail.message, mail.expired_sec, ClampToInt32(mail.mail_time),
                                              mail.rewards, mail.options});
    }
    return saveData;
}

void MailProcessData::LoadSaveData(const SaveMailDataList& saveData) {
    ClearMailData();
    _newMailCount = saveData.newMailCount;
    for (const SaveMailData& item : saveData.items) {
        MailData mail;
        mail.mail_id = item.mail_id;
        mail.mail_type = item.mail_type;
        mail.sender_id = item.sender_id;
        mail.text = item.text;
        mail.message = item.popup_text;
        mail.expired_sec = item.expired_sec;
        mail.mail_time = item.mail_time;
        // With end time 0 a loaded mail passes CheckTimeOutMail and is listed among the lasting
        // ones, whatever its type.
        mail.end_time = 0;
        mail.rewards = item.rewards;
        mail.options = item.options;
        // Going through Store rebuilds _mailOrder too; if an id appears twice, the later record
        // wins in the first one's place.
        Store(std::move(mail));
    }
}
