#include "PlayerPicture.h"

namespace lumivo {

// The player's own child window covers the video area; Windows tells it to
// paint whenever it has to.
bool RedrawPlayerPicture() { return true; }

}  // namespace lumivo
