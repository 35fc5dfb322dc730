/*
 * Turns a server row into a friend record, taking the identity from the user id and the progress
 * from the row.
 */
#include "social/FriendInfo.h"

#include <limits>
#include <optional>

#include "core/Util.h"
#include "social/SocialSources.h"

// userId has to be set beforehand, since it selects the name source. With the clock at 1000 and a
// cool-down of 300, heartLeftTime becomes 1300.
void FriendInfo::SetData(const P_FriendInfo& row) {
    if (const std::optional<SocialSources::FacebookProfile> facebook =
            SocialSources::GetFacebookUser(userId)) {
        userName = facebook->name;
        pictureUrl = facebook->pictureUrl;
    } else {
        userName = Util::GetGuestUserNicName(userId);
        imgIndex = Util::GetGuestUserImgIndex(userId);
    }
    // A cool-down too large for the clock saturates instead of wrapping.
    if (__builtin_add_overflow(Util::GetCurrentUTCTime(), row.req_heart_cooltime, &heartLeftTime))
        heartLeftTime = row.req_heart_cooltime > 0 ? std::numeric_limits<int64_t>::max()
                                                   : std::numeric_limits<int64_t>::min();
    leagueHeadStage = row.league_head_stage;
    headStage = row.head_stage;
    starSum = row.star_sum;
}
