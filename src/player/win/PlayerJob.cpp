#include "PlayerJob.h"

#include <windows.h>

namespace lumivo {
namespace {

HANDLE PlayerJob() {
  // Never closed by us: the system closes it as our process ends, and that is
  // what kills the members.
  static HANDLE job = [] {
    HANDLE created = CreateJobObjectW(nullptr, nullptr);
    if (created) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
      // Only the players we put in are members. Whatever they start leaves
      // the job: under Wine the first process that needs a desktop starts
      // the desktop's own process, and were a player that process's parent,
      // our end would kill the desktop and every window program on it.
      limits.BasicLimitInformation.LimitFlags =
          JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
      SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return created;
  }();
  return job;
}

}  // namespace

bool AddToPlayerJob(void* process) {
  HANDLE job = PlayerJob();
  return job && AssignProcessToJobObject(job, process);
}

}  // namespace lumivo
