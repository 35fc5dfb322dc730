#include "shop/RubyshopPopup.h"

#include <string>

#include "core/LocalData.h"
#include "shop/RubyPrice.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"

void RubyshopPopup::OpenRevItemPopup() {
    if (!LocalData::currPaymentData) return;
    const std::string code = LocalData::currPaymentData->gameServerProductCode;
    const RubyPrice* pack = LocalData::GetRubyPriceData(code);
    if (!pack) return;
    PopupManager::AddInfo addInfo = PopupManager::GetRewardAddInfo(code, pack->amount, "502");
    PopupManager::GetInstance()->OpenPopup("CLIENT_REV_ITEM", LocalizedString::GetString("502"),
                                           LocalizedString::GetString("504", {std::to_string(pack->amount)}),
                                           "NONE", &addInfo, nullptr);
}
