/*
 * Binds the static accessors to one ServiceSlot, which builds the DesktopMoviePlayer lazily, when
 * Current finds the slot empty.
 */
#include "engine/services/MoviePlayer.h"

#include "engine/services/DesktopMoviePlayer.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<MoviePlayer, DesktopMoviePlayer>;

MoviePlayer& MoviePlayer::Current() {
    return Slot::Get();
}

void MoviePlayer::SetCurrent(std::unique_ptr<MoviePlayer> player) {
    Slot::Set(std::move(player));
}

}  // namespace engine::services
