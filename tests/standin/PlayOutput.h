// What the play run prints on its standard output besides slave answers:
// the -identify lines at the start, the end of the clip, and the floods a
// script asks for. Lines end in "\r\n" as MPlayer's for Windows do. Portable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

struct PlayStart {
  std::string fileName;      // as the player names it: the system's code page
  int32_t width = 0;
  int32_t height = 0;
  std::string format;        // ID_VIDEO_FORMAT
  uint64_t lengthMs = 0;     // ID_LENGTH
};

// "Playing x.", the ID_ lines a play run with -identify gives, and
// "Starting playback...".
std::string PlayStartText(const PlayStart& start);

// What MPlayer prints when it reaches the end of the clip.
std::string EndOfFileText();

// A flood of a given size, handed out in pieces: either short lines
// "flood 000000\r\n", "flood 000001\r\n", ... exactly `bytes` long in all
// (a shorter last line, still ending in a line end), or one line of
// `bytes` bytes without a line end until "\r\n" after its last byte.
class FloodText {
 public:
  FloodText(uint64_t bytes, bool oneLine) : left_(bytes), oneLine_(oneLine) {}
  // The next piece, at most maxBytes long (at least 16); false when all is out.
  bool Next(size_t maxBytes, std::string& piece);

 private:
  uint64_t left_;
  bool oneLine_;
  bool endDone_ = false;
  uint64_t lineNumber_ = 0;
  std::string pending_;  // the rest of a line that did not fit the last piece
};

}  // namespace standin
