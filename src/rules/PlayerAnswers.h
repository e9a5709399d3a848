// What the player says on its standard output, line by line. Portable.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace lumivo {

enum class PlayerLineKind { kOther, kPaused, kPosition, kLength, kExit, kVolume, kMute, kError };
// ID_EXIT=EOF, =QUIT, anything else after ID_EXIT= (ERROR, ...).
enum class PlayerExitReason { kNone, kEndOfFile, kQuit, kError };

struct PlayerLine {
  PlayerLineKind kind = PlayerLineKind::kOther;
  bool paused = false;       // kPaused: ANS_pause=yes|no
  double seconds = 0;        // kPosition (ANS_TIME_POSITION=), kLength (ANS_LENGTH= or ID_LENGTH=): finite, >= 0
  PlayerExitReason exit = PlayerExitReason::kNone;  // kExit
  double volume = 0;         // kVolume: ANS_volume=, finite, clamped to 0..100
  bool muted = false;        // kMute: ANS_mute=yes|no
  // Any line starting ANS_, malformed ones too: each answers one request.
  // kError (ANS_ERROR=...) does not say which.
  bool answer = false;
};

// One line without its line end. Anything not understood, a malformed
// number included, is kOther.
PlayerLine ParsePlayerLine(std::string_view line);

// Cuts a byte stream into lines with bounded memory. A line ends at LF; a
// CR right before the LF is dropped. A line longer than kMaxLine is dropped
// whole, up to its LF: its tail never becomes a line of its own. Bytes after
// the last LF wait for the next Feed.
class PlayerLineSplitter {
 public:
  static constexpr size_t kMaxLine = 4096;
  template <typename OnLine>  // void(std::string_view line)
  void Feed(const char* data, size_t size, OnLine&& onLine);
  size_t Pending() const { return pending_.size(); }  // never above kMaxLine
 private:
  // Keeps the start of a line that has no LF yet, or starts dropping it.
  void Hold(const char* data, size_t size);

  std::string pending_;
  bool dropping_ = false;
  // A CR past kMaxLine bytes at the end of pending_: the line still fits if
  // an LF comes next, since that CR is then its line end.
  bool cr_held_ = false;
};

// The requests Lumivo writes; they leave the player's pause as it is.
inline constexpr char kAskPaused[] = "pausing_keep_force get_property pause\n";
inline constexpr char kAskPosition[] = "pausing_keep_force get_time_pos\n";
inline constexpr char kAskLength[] = "pausing_keep_force get_time_length\n";
inline constexpr char kAskVolume[] = "pausing_keep_force get_property volume\n";
inline constexpr char kAskMute[] = "pausing_keep_force get_property mute\n";

// Commands that get no answer. The seek goes to an absolute time in tenths
// of a second (rounded; negative or NaN is 0), written without the C
// library so the user's locale cannot turn the point into a comma.
std::string SeekCommand(double seconds);
std::string VolumeCommand(int volume);  // 0..100, clamped
std::string MuteCommand(bool on);
// Draws the frame shown again, paused or not: setting the pan-and-scan
// (to its default, no crop) makes the video output fit the picture to the
// window's present size and draw it from the frame it holds. A seek or a
// frame step would show another frame. The command, unlike set_property,
// never answers, not even where the output has no pan-and-scan (an
// ANS_ERROR would be taken for the answer to a question); its bar stays
// off with -osdlevel 0.
inline constexpr char kRedrawPicture[] = "pausing_keep_force panscan 0 1";

template <typename OnLine>
void PlayerLineSplitter::Feed(const char* data, size_t size, OnLine&& onLine) {
  while (size > 0) {
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', size));
    if (lf == nullptr) {
      Hold(data, size);
      return;
    }
    const size_t length = static_cast<size_t>(lf - data);
    if (!dropping_) {
      std::string_view piece(data, length);
      if (pending_.empty() && !cr_held_) {
        // The whole line is in data: hand it on where it lies.
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (piece.size() <= kMaxLine) onLine(piece);
      } else {
        // The line is pending_, then the held CR, then piece; a CR at its end is the line end.
        const bool crEnd = piece.empty() ? cr_held_ || (!pending_.empty() && pending_.back() == '\r')
                                         : piece.back() == '\r';
        const size_t total = pending_.size() + (cr_held_ ? 1 : 0) + piece.size() - (crEnd ? 1 : 0);
        if (total <= kMaxLine) {
          // A held CR leaves room for nothing after it, so piece is empty then.
          if (crEnd && !piece.empty()) {
            piece.remove_suffix(1);
          } else if (crEnd && !cr_held_) {
            pending_.pop_back();
          }
          pending_.append(piece.data(), piece.size());
          onLine(std::string_view(pending_));
        }
      }
    }
    pending_.clear();
    dropping_ = false;
    cr_held_ = false;
    size -= length + 1;
    data = lf + 1;
  }
}

}  // namespace lumivo
