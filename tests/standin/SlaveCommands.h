// MPlayer's slave protocol as far as Lumivo speaks it: lines from standard
// input, each a command that may change the pretend playback and may give
// an answer line. Portable.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "PlayState.h"

namespace standin {

// Cuts bytes as they arrive into lines ending in LF or CRLF. Empty lines
// are dropped; a line longer than the limit keeps only its start, so a
// writer that never ends a line costs bounded memory.
class SlaveLineSplitter {
 public:
  static constexpr size_t kMaxLine = 4096;
  void Feed(std::string_view bytes, std::vector<std::string>& lines);

 private:
  std::string partial_;
};

struct SlaveOutcome {
  bool known = false;     // false: MPlayer would reject it; nothing changed
  std::string warning;    // for stderr, before the answer, ending in "\r\n"; empty when none
  std::string answer;     // for stdout, ending in "\r\n"; empty when none
  bool unpaused = false;  // it ended a pause
  std::string stateLine;  // "seek 00:22", else "paused 00:12" or "playing 00:12" when the pause changed
  std::string soundLine;  // "volume 47", "mute on" or "mute off" when the mixer took the command
};

// Runs one line as MPlayer's main loop does: a command without a prefix
// ends a pause before it runs; pausing_keep and pausing_keep_force keep
// the pause state, pausing pauses after the command and pausing_toggle
// toggles the state the command found. Known commands:
//   get_property pause | volume | mute   (volume "%f", mute yes/no)
//   get_time_pos, get_time_length      (0.00 when the length is not known)
//   pause                  toggles, whatever the prefix
//   seek <s> [type]        0 relative, 2 absolute seconds, other percent
//   volume <v> [abs]       abs nonzero: set to v; else up a step for v > 0,
//                          down for v <= 0
//   mute [v]               toggles; v >= 0 sets it (nonzero on)
// Without audio the volume and mute properties are unavailable, with
// MPlayer's warning and ANS_ERROR, and volume and mute change nothing.
SlaveOutcome RunSlaveCommand(std::string_view line, PlayState& state);

}  // namespace standin
