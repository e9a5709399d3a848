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
//        | replacewindow <ms> | stoppumping <ms> | stall <ms> | length <ms>
//        | crashafter <ms> | flood <bytes> | longline <bytes>
//        | noaudio | volume <0..100> | unknownlength
//     ownwindow: a top-level window of its own instead of one inside -wid;
//     replacewindow: after ms the window is destroyed and a new one made;
//     stoppumping: after ms the message loop stops, as in a hung player;
//     stall: once the window is there, neither messages nor standard input
//       are looked at for ms, as the real player's start under Wine;
//     length: the clip lasts ms (default an hour), then ID_EXIT=EOF, exit 0;
//     crashafter: ms after the start, exit 3 at once;
//     flood: once the window is there (before a stall), bytes of short
//       lines to stdout;
//     longline: the same as one line of bytes, then "\r\n";
//     noaudio: the clip has no sound, so the volume and mute properties
//       are unavailable and volume and mute commands change nothing;
//     volume: the volume at the start (default 100);
//     unknownlength: the clip still lasts its length, but the player says
//       0.00 for it (ID_LENGTH, get_time_length), as MPlayer does for a
//       stream without a duration.
//
// Text starts after one space and keeps everything else, trailing spaces too.
// Identify mode runs the steps and ignores play lines; play mode the reverse.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PlayState.h"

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
  bool stall = false;
  uint32_t stallMs = 0;
  uint64_t lengthMs = kDefaultLengthMs;
  bool crashAfter = false;
  uint32_t crashAfterMs = 0;
  uint64_t floodBytes = 0;
  uint64_t longLineBytes = 0;
  bool noAudio = false;
  uint32_t volume = 100;
  bool unknownLength = false;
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

// The video size the script's stdout writes announce in ID_VIDEO_WIDTH=
// and ID_VIDEO_HEIGHT= lines, so a play run can say the same; false when
// either is missing or not a plausible size.
bool ScriptedVideoSize(const Script& script, int32_t& width, int32_t& height);

}  // namespace standin
