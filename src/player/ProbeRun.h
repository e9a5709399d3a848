// Runs the player hidden in identify mode and collects what it writes.
#pragma once
#include <cstdint>
#include <string>

#include "ProbeProcess.h"
#include "ProbeText.h"

namespace lumivo {

// The identify run of fileName by the player program, as this system starts it.
ProbeCommand MakeProbeCommand(const std::wstring& player, const std::wstring& appDir,
                              const std::wstring& fileName);

// The identify run on a thread of its own, so that the window goes on
// serving its messages while the player reads the file.
class BackgroundProbe {
 public:
  BackgroundProbe() = default;
  // Cancels a run still going and waits for its thread.
  ~BackgroundProbe();
  BackgroundProbe(const BackgroundProbe&) = delete;
  BackgroundProbe& operator=(const BackgroundProbe&) = delete;

  bool Start(const ProbeCommand& command, uint32_t timeLimitMs = kProbeTimeLimitMs);
  // Ends the identify run at once; the outcome becomes Cancelled.
  void Cancel();
  // Signalled once the run is over, whichever way it ended: what the event
  // loop waits on (Application::ProcessMessagesUntil).
  void* Finished() const;
  bool IsFinished() const;
  // Blocks until the run is over.
  void Wait();

  // Once finished:
  ProbeRunOutcome Outcome() const { return outcome_; }
  const ProbeOutput& Output() const { return output_; }
  uint32_t ExitCode() const { return exitCode_; }

 private:
  friend struct ProbeThread;
  ProbeCommand command_;
  uint32_t timeLimitMs_ = kProbeTimeLimitMs;
  ProbeThread thread_;
  ProbeOutput output_;
  uint32_t exitCode_ = 0;
  ProbeRunOutcome outcome_ = ProbeRunOutcome::NotStarted;
};

// The output's lines: decoded as the system's players write text, the whole
// text trimmed, then split by the line rule, each byte decoded once.
TextLines DecodeProbeLines(const ProbeOutput& output);

}  // namespace lumivo
