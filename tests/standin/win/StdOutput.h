// The play run's standard output and error: the pipe the front-end reads,
// or nothing.
#pragma once
#include <string>

#include "PlayOutput.h"

namespace standin {

// One WriteFile for all of bytes, as MPlayer writes a line; blocks while
// the pipe is full. False when there is no output or the reader is gone.
bool WriteStdout(const std::string& bytes);
bool WriteStderr(const std::string& bytes);

// The whole flood in writes of about 64 KiB; false when a write failed.
bool WriteFlood(FloodText flood);

}  // namespace standin
