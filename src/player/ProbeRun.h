// Runs the player hidden in identify mode and collects what it writes.
#pragma once
#include <cstdint>
#include <string>

#include "ProbeText.h"

namespace lumivo {

enum class ProbeRunOutcome {
  NotStarted,  // no pipe, or the process could not be created
  Ended,       // the process ended; its exit code is given
};

// Starts commandLine with stdout and stderr in one pipe, drains the pipe
// until the process has ended, then drains once more. Blocks; closes every
// handle it made on every path.
ProbeRunOutcome RunProbeProcess(const std::wstring& commandLine, ProbeOutput& output, uint32_t& exitCode);

// The collected bytes in the system's ANSI code page.
std::wstring DecodeAnsi(const std::string& bytes);

}  // namespace lumivo
