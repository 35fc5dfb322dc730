#pragma once

// Login and session requests: the address and connect replies, a guest's registration, a login,
// the existence check, a guest's move to a Facebook id, the game's first request (ToS_INIT) with
// its attendance step, and the small session requests (version check, settings, life tick,
// support page).

#include "devserver/RuleContext.h"

namespace devserver::rules {

Reply OnGetUrl(Context& c);
Reply OnConnect(Context& c);
Reply OnRegist(Context& c);
Reply OnAuth(Context& c);
Reply OnExistUser(Context& c);
Reply OnTransfer(Context& c);
Reply OnInit(Context& c);
Reply OnCheckVer(Context& c);
Reply OnLifeTick(Context& c);
Reply OnSetting(Context& c);
Reply OnUserQna(Context& c);

}  // namespace devserver::rules
