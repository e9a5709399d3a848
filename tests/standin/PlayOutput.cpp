/*
 * Builds the text of a pretend play run as strings and prints nothing itself. PlayStartText and
 * EndOfFileText each return a whole block at once, while a FloodText object remembers between
 * calls how much is still owed, so its caller repeats Next until it returns false.
 */
#include "PlayOutput.h"

#include <algorithm>
#include <cstdio>

namespace standin {

std::string PlayStartText(const PlayStart& start) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "ID_VIDEO_WIDTH=%d\r\nID_VIDEO_HEIGHT=%d\r\n", start.width, start.height);
  char length[64];
  std::snprintf(length, sizeof length, "ID_LENGTH=%.2f\r\n", start.lengthMs / 1000.0);
  return "Lumivo test stand-in (not a media player)\r\n"
         "Playing " + start.fileName + ".\r\n"
         "ID_VIDEO_ID=0\r\n"
         "ID_FILENAME=" + start.fileName + "\r\n"
         "ID_DEMUXER=lavfpref\r\n"
         "ID_VIDEO_FORMAT=" + start.format + "\r\n"
         "ID_VIDEO_BITRATE=0\r\n" +
         numbers +
         "ID_START_TIME=0.00\r\n" +
         length +
         "ID_SEEKABLE=1\r\n"
         "Starting playback...\r\n";
}

std::string EndOfFileText() { return "\r\n\r\nExiting... (End of file)\r\nID_EXIT=EOF\r\n"; }

bool FloodText::Next(size_t maxBytes, std::string& piece) {
  // Even a request for 0 bytes gets room for 16, which fits the two-byte line end and so
  // guarantees progress.
  maxBytes = std::max<size_t>(maxBytes, 16);
  piece.clear();
  while (piece.size() < maxBytes) {
    const size_t room = maxBytes - piece.size();
    if (oneLine_) {
      if (left_ > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left_, room));
        // Digits that run on, so a reader that loses bytes shows it.
        for (size_t i = 0; i < n; ++i) piece += static_cast<char>('0' + (lineNumber_++ % 10));
        left_ -= n;
      } else if (!endDone_ && room >= 2) {
        piece += "\r\n";
        endDone_ = true;
      } else {
        // Reached when all is out, or with one byte of room: then this line end waits for the next
        // call instead of being split.
        break;
      }
      continue;
    }
    if (pending_.empty()) {
      if (left_ == 0) break;
      char line[40];
      std::snprintf(line, sizeof line, "flood %06llu\r\n", static_cast<unsigned long long>(lineNumber_++));
      pending_ = line;
      if (pending_.size() > left_) {
        // The last line is cut short and still ends a line.
        const size_t keep = static_cast<size_t>(left_);
        // For 20 bytes in all, the first line takes 14 and leaves 6, so the second becomes
        // floo\r\n.
        pending_ = keep >= 2 ? pending_.substr(0, keep - 2) + "\r\n" : std::string("\n");
      }
      // Counted when the line is made, not when it is sent, so pending_ may still hold text once
      // left_ is 0.
      left_ -= pending_.size();
    }
    const size_t n = std::min(room, pending_.size());
    piece.append(pending_, 0, n);
    pending_.erase(0, n);
  }
  return !piece.empty();
}

}  // namespace standin
