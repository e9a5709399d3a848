// The player's standard input and output: requests go in, answers come out.
#pragma once
#include <cstdint>

#include "KernelHandle.h"
#include "PlayerAnswers.h"

namespace lumivo {

// What the player has said about itself so far in one playback.
struct PlayerReport {
  bool pauseKnown = false;
  bool paused = false;
  bool positionKnown = false;
  double position = 0;
  bool lengthKnown = false;
  double length = 0;
  PlayerExitReason exit = PlayerExitReason::kNone;
  // Answers to requests, counted, so a caller can tell a fresh one came.
  uint32_t answers = 0;
};

class PlayerChannel {
 public:
  PlayerChannel() = default;
  PlayerChannel(const PlayerChannel&) = delete;
  PlayerChannel& operator=(const PlayerChannel&) = delete;

  // Both pipes. The player's ends are inheritable; ours are not.
  bool Create();
  void* PlayerInput() const { return playerInput_.Get(); }
  void* PlayerOutput() const { return playerOutput_.Get(); }
  // Once the player holds its own copies: then its end of a pipe closes
  // with the player alone.
  void ReleasePlayerEnds();
  // Everything closed; the report starts afresh.
  void Close();
  bool IsOpen() const { return static_cast<bool>(ourOutput_); }

  // Reads what is waiting and folds it into the report. Never waits, and
  // reads at most kMaxDrainBytes a call so a flooding player cannot hold
  // the window.
  void Drain();
  // Writes one request line. Never waits: while kMaxUnanswered requests are
  // still unanswered nothing more is written (a player that stopped reading
  // could otherwise fill the pipe), and false is returned.
  bool Ask(const char* request);
  uint32_t Unanswered() const { return unanswered_; }

  const PlayerReport& Report() const { return report_; }

  static constexpr uint32_t kMaxDrainBytes = 256 * 1024;
  static constexpr uint32_t kMaxUnanswered = 16;

 private:
  void Take(std::string_view line);

  tk::KernelHandle ourInput_, ourOutput_;
  tk::KernelHandle playerInput_, playerOutput_;
  bool noWait_ = false;
  PlayerLineSplitter splitter_;
  PlayerReport report_;
  uint32_t unanswered_ = 0;
};

}  // namespace lumivo
