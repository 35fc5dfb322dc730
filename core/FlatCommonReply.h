#pragma once

#include <string_view>

// The common reply handler's quick road: the shared fields of a small flat reply (whole numbers
// and maps of whole numbers, as a life tick's or a wallet's) applied straight from the reply's
// text, without building a JSON document. True when the reply was of that shape and its fields
// were applied as LocalData::ParseBasePacket applies them; false, with nothing applied, for any
// other reply, which then takes the JSON road.
bool ApplyFlatCommonReply(std::string_view replyJson);
