// The identify run's process on Windows: a command line, a pipe, a job.
#pragma once
#include <cstdint>
#include <string>

#include "KernelHandle.h"
#include "ProbeText.h"

namespace lumivo {

enum class ProbeRunOutcome {
  NotStarted,  // no pipe, or the process could not be created
  Ended,       // the process ended; its exit code is given
  TimedOut,    // it ran past the time limit and was ended
  Cancelled,   // ended because the caller no longer wanted it
};

// A real identify run takes well under 2 s; one that is still running after
// this long never will, and the window must not wait for it for ever.
inline constexpr uint32_t kProbeTimeLimitMs = 20000;

using ProbeCommand = std::wstring;

// Starts commandLine with stdout and stderr in one pipe, drains the pipe
// until the process has ended, then drains once more. A process still
// running after timeLimitMs, or once cancel (an event, may be null) is set,
// is terminated. Blocks; closes every handle it made on every path.
ProbeRunOutcome RunProbeProcess(const std::wstring& commandLine, ProbeOutput& output, uint32_t& exitCode,
                                uint32_t timeLimitMs = kProbeTimeLimitMs, void* cancel = nullptr);

// The background run's thread and its cancel event.
struct ProbeThread {
  tk::KernelHandle cancel;
  tk::KernelHandle thread;
  static unsigned long __stdcall Run(void* probe);
};

// The collected bytes in the system's ANSI code page.
std::wstring DecodeAnsi(const std::string& bytes);

}  // namespace lumivo
