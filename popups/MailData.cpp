#include "popups/MailData.h"

#include "core/Util.h"

int64_t MailData::GetLeftMailTime(int64_t time) {
    const int64_t now = Util::GetCurrentUTCTime();
    // A time far in the past cannot wrap around.
    if (time < now) return 0;
    return time - now;
}
