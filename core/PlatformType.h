#pragma once

// The platform the client reports to the game server (its short code comes from
// Util::GetOsShotString). The request layer knows it as NetworkConnector::PLATFORM.
enum class PLATFORM : int {
    Apple = 0,
    Google = 1,
    FbCanvas = 2,
    FbDesktop = 3,
};
