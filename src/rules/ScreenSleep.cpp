/*
 * Tells requests to darken the screen from other system commands.
 */
#include "ScreenSleep.h"

namespace lumivo {

namespace {
constexpr uint32_t kScreenSave = 0xF140;    // SC_SCREENSAVE
constexpr uint32_t kMonitorPower = 0xF170;  // SC_MONITORPOWER
constexpr int64_t kMonitorOn = -1;
}  // namespace

bool IsScreenSleepRequest(uint32_t sysCommand, int64_t lparam) {
  // 0xF142 becomes 0xF140 here and so still matches the screen saver.
  const uint32_t command = sysCommand & 0xFFF0u;
  if (command == kScreenSave) return true;
  return command == kMonitorPower && lparam != kMonitorOn;
}

}  // namespace lumivo
