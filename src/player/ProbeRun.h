// Runs the player hidden in identify mode and collects what it writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProbeText.h"

namespace lumivo {

enum class ProbeRunOutcome {
  NotStarted,  // no pipe, or the process could not be created
  Ended,       // the process ended; its exit code is given
  TimedOut,    // it ran past the time limit and was ended
};

// A real identify run takes well under 2 s; one that is still running after
// this long never will, and the window must not wait for it for ever.
inline constexpr uint32_t kProbeTimeLimitMs = 20000;

// Starts commandLine with stdout and stderr in one pipe, drains the pipe
// until the process has ended, then drains once more. A process still
// running after timeLimitMs is terminated. Blocks; closes every handle it
// made on every path.
ProbeRunOutcome RunProbeProcess(const std::wstring& commandLine, ProbeOutput& output, uint32_t& exitCode,
                                uint32_t timeLimitMs = kProbeTimeLimitMs);

// The collected bytes in the system's ANSI code page.
std::wstring DecodeAnsi(const std::string& bytes);

// The output's lines: decoded in the system's ANSI code page, the whole
// text trimmed, then split by the line rule, each byte decoded once.
TextLines DecodeProbeLines(const ProbeOutput& output);

}  // namespace lumivo
