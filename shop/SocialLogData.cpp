/*
 * Builds the social log record's field list anew on each call, pairing every member with a key of
 * the same name.
 */
#include "shop/SocialLogData.h"

std::vector<LogData::Field> SocialLogData::Fields() const {
    return {Text("OffLOGTM", OffLOGTM), Text("CODE", CODE),
            Int("PCoin", PCoin),        Int("Coin", Coin),
            Int("Count", Count),        Text("FriendGameID", FriendGameID),
            Text("Ver", Ver),           Text("ETC", ETC, Shown::WhenNotEmpty),
            Text("Log_idx", Log_idx)};
}
