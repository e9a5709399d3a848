// Runs the player hidden in identify mode and collects what it writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// Starts commandLine with stdout and stderr in one pipe, drains the pipe
// until the process has ended, then drains once more. A process still
// running after timeLimitMs, or once cancel (an event, may be null) is set,
// is terminated. Blocks; closes every handle it made on every path.
ProbeRunOutcome RunProbeProcess(const std::wstring& commandLine, ProbeOutput& output, uint32_t& exitCode,
                                uint32_t timeLimitMs = kProbeTimeLimitMs, void* cancel = nullptr);

// The identify run on a thread of its own, so that the window goes on
// serving its messages while the player reads the file.
class BackgroundProbe {
 public:
  BackgroundProbe() = default;
  // Cancels a run still going and waits for its thread.
  ~BackgroundProbe();
  BackgroundProbe(const BackgroundProbe&) = delete;
  BackgroundProbe& operator=(const BackgroundProbe&) = delete;

  bool Start(const std::wstring& commandLine, uint32_t timeLimitMs = kProbeTimeLimitMs);
  // Ends the identify run at once; the outcome becomes Cancelled.
  void Cancel();
  // Signalled once the run is over, whichever way it ended.
  void* Finished() const { return thread_.Get(); }
  bool IsFinished() const;

  // Once finished:
  ProbeRunOutcome Outcome() const { return outcome_; }
  const ProbeOutput& Output() const { return output_; }
  uint32_t ExitCode() const { return exitCode_; }

 private:
  static unsigned long __stdcall Run(void* self);

  std::wstring commandLine_;
  uint32_t timeLimitMs_ = kProbeTimeLimitMs;
  tk::KernelHandle cancel_;
  tk::KernelHandle thread_;
  ProbeOutput output_;
  uint32_t exitCode_ = 0;
  ProbeRunOutcome outcome_ = ProbeRunOutcome::NotStarted;
};

// The collected bytes in the system's ANSI code page.
std::wstring DecodeAnsi(const std::string& bytes);

// The output's lines: decoded in the system's ANSI code page, the whole
// text trimmed, then split by the line rule, each byte decoded once.
TextLines DecodeProbeLines(const ProbeOutput& output);

}  // namespace lumivo
