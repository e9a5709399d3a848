/*
 * Sends the redraw command; no player or a closed channel counts as success.
 */
#include "PlayerPicture.h"

#include "PlayerAnswers.h"
#include "PlayerState.h"

namespace lumivo {

bool RedrawPlayerPicture() {
  if (!PlayerProcess || !PlayerSlaveChannel.IsOpen()) return true;
  return PlayerSlaveChannel.Send(kRedrawPicture);
}

}  // namespace lumivo
