#pragma once

#include <functional>

namespace engine::services {

// Hands a service's answer to the game on the next frame of the current world (platform
// callbacks never run inside the call that asked). Without a world the answer is dropped with a
// warning, since nothing would be there to take it.
void CallNextFrame(std::function<void()> callback);

}  // namespace engine::services
