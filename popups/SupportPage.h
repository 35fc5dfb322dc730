#pragma once

#include <string>

// Asks the game server for the player's support page (ToS_USER_QNA) and opens the address of its
// "ToC_USER_QNA" reply in the browser, as one argument and only when it is https with a host (a
// refusal is logged for `who`). Any other reply, or one that cannot be read, opens nothing.
void OpenSupportPage(const std::string& who);
