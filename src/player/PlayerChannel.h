// The player's standard input and output: requests go in, answers come out.
#pragma once
#include <cstdint>

#include <string>

#include "PlayerAnswers.h"
#include "PlayerConversation.h"
#include "PlayerPipes.h"

namespace lumivo {

class PlayerChannel {
 public:
  PlayerChannel() = default;
  PlayerChannel(const PlayerChannel&) = delete;
  PlayerChannel& operator=(const PlayerChannel&) = delete;

  // Both pipes. The player's ends are for the player alone to inherit.
  bool Create();
  // The system's side of the pipes, for the launch.
  PlayerPipes& Pipes() { return pipes_; }
  // Everything closed; the report starts afresh.
  void Close();
  bool IsOpen() const { return pipes_.IsOpen(); }

  // Reads what is waiting and folds it into the report. Never waits, and
  // reads at most kMaxDrainBytes a call so a flooding player cannot hold
  // the window.
  void Drain();
  // Writes one question. Never waits: while kMaxUnanswered questions are
  // still unanswered nothing more is written (a player that stopped reading
  // could otherwise fill the pipe), and false is returned.
  bool Ask(PlayerQuestion question);
  // Several questions in one write: each write costs the window CPU time.
  // All or none are asked.
  bool Ask(const PlayerQuestion* questions, uint32_t count);
  // Commands that have no answer, under the same bound.
  bool Seek(double seconds);
  // One command line of the slave protocol; the end of line is added.
  bool Send(const char* command);
  // Whole command lines, their ends included, in one write.
  bool SendLines(const std::string& lines) { return Write(lines); }
  // A seek given as a command line, such as a relative one: positions
  // asked before it are stale, as after Seek.
  bool SendSeek(const char* command);
  bool SetVolume(int volume);
  bool SetMute(bool on);
  uint32_t Unanswered() const { return conversation_.Unanswered(); }
  // A seek went and the player has not said where it landed.
  bool SeekPending() const { return conversation_.SeekPending(); }

  const PlayerReport& Report() const { return conversation_.Report(); }

  // Everything written while one lives goes to the player in one write
  // when the last ends: a command and the questions about its effect
  // arrive together, and the player answers them together.
  class OneWrite {
   public:
    explicit OneWrite(PlayerChannel& channel) : channel_(channel) { ++channel_.holding_; }
    ~OneWrite();
    OneWrite(const OneWrite&) = delete;
    OneWrite& operator=(const OneWrite&) = delete;

   private:
    PlayerChannel& channel_;
  };

  static constexpr uint32_t kMaxDrainBytes = 256 * 1024;
  static constexpr uint32_t kMaxUnanswered = PlayerConversation::kMaxUnanswered;

 private:
  bool Write(const std::string& line);

  PlayerPipes pipes_;
  PlayerLineSplitter splitter_;
  PlayerConversation conversation_;
  // Writes held for one write while OneWrite scopes live.
  int holding_ = 0;
  std::string held_;
};

}  // namespace lumivo
