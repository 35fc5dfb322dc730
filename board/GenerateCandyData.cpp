/*
 * Parses the first shared text anew on each call and caches no result.
 */
#include "board/GenerateCandyData.h"

#include "core/Util.h"

int GenerateCandyData::GetBrezelCount() const {
    if (lstShareData.empty()) {
        return 0;
    }
    return Util::StringToInt(lstShareData[static_cast<std::size_t>(ShareData::Freechal)]);
}
