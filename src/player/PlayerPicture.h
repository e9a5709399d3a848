// The picture the player draws into our window.
#pragma once

namespace lumivo {

// The running player draws the frame it shows once more, filling the window
// as it is now, and stays paused if it was: after the window changed size
// a paused player would leave black or a piece of the old picture. Does
// nothing without a player, or where the system keeps the player's picture
// by itself. False when the request could not go out.
bool RedrawPlayerPicture();

}  // namespace lumivo
