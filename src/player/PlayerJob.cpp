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
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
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
