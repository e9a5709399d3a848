// The stand-in's script files: a media file whose first line is the header
// is not media but a list of directives that the stand-in replays. Portable.
//
//   #lumivo-standin-script        first line, exactly
//   # comment                     blank and '#' lines are skipped
//   write <text>                  one WriteFile to stdout (empty text: 0 bytes)
//   stderr <text>                 the same to stderr
//   repeat <count> <text>         count copies to stdout in ~64 KiB writes
//   sleep <ms>
//   exit <code>                   ends the identify run (default: 0 at the end)
//   play crash | nowindow | ownwindow | windowdelay <ms> | destroywindow <ms>
//        | replacewindow <ms> | stoppumping <ms>
//     ownwindow: a top-level window of its own instead of one inside -wid;
//     replacewindow: after ms the window is destroyed and a new one made;
//     stoppumping: after ms the message loop stops, as in a hung player.
//
// Text starts after one space and keeps everything else, trailing spaces too.
// Identify mode runs the steps and ignores play lines; play mode the reverse.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

inline constexpr std::string_view kScriptHeader = "#lumivo-standin-script";

enum class StepKind { kWrite, kStderr, kRepeat, kSleep, kExit };

// One identify-mode action, in script order.
struct Step {
  StepKind kind = StepKind::kWrite;
  std::string bytes;    // write, stderr, repeat: unescaped text
  uint64_t count = 0;   // repeat: copies; sleep: milliseconds
  uint32_t code = 0;    // exit
};

// Play-mode behaviour; the play lines of a script combine.
struct PlayPlan {
  bool crash = false;
  bool noWindow = false;
  uint32_t windowDelayMs = 0;
  bool destroyWindow = false;
  uint32_t destroyAfterMs = 0;
  bool ownWindow = false;
  bool replaceWindow = false;
  uint32_t replaceAfterMs = 0;
  bool stopPumping = false;
  uint32_t stopPumpingAfterMs = 0;
};

struct Script {
  std::vector<Step> steps;
  PlayPlan play;
};

// True when the bytes start with the header line.
bool IsScript(std::string_view bytes);

// \n \r \t \0 \\ and \xNN (two hex digits) to bytes; false on any other
// backslash sequence.
bool Unescape(std::string_view text, std::string& bytes);

// The whole script or nothing: false with a message naming the bad line.
bool ParseScript(std::string_view bytes, Script& script, std::string& error);

}  // namespace standin
