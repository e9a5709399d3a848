#include "SystemAwake.h"

#include <windows.h>

namespace tk {

void KeepSystemAwake(bool on) {
  // ES_CONTINUOUS alone clears what an earlier call asked for.
  SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

}  // namespace tk
