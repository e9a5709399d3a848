/*
 * Collects incoming bytes into lines and runs single lines as commands against a PlayState. Feed
 * keeps an unfinished line between calls; RunSlaveCommand splits a line into words, takes off a
 * pausing prefix and lets Run act on a copy of the state. Only when Run accepts the command is
 * that copy, with the prefix's pause rule applied, written back to the caller's state. Answers,
 * warnings and log lines are returned in a SlaveOutcome for the caller to print.
 */
#include "SlaveCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin {

namespace {

enum class Prefix { kNone, kPausing, kKeep, kToggle };

// The words are views into line, so its text must outlive them; runs of spaces and tabs give no
// empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    const size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    if (pos > start) words.push_back(line.substr(start, pos - start));
  }
  return words;
}

bool ParseDouble(std::string_view word, double& value) {
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string text(word);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Accepts the word only if strtod used all of it, so 10s is refused; isfinite also turns away
  // inf, nan and an overflow such as 1e999.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseInt(std::string_view word, long& value) {
  const std::string text(word);
  char* end = nullptr;
  // A number too large for long comes back as the type's limit and is accepted.
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end == text.c_str() + text.size();
}

// Seconds to ms, bounded so that no arithmetic after it overflows.
int64_t Ms(double seconds) {
  constexpr double kLimit = 1e12;
  if (seconds > kLimit) seconds = kLimit;
  if (seconds < -kLimit) seconds = -kLimit;
  return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

std::string Answer(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// False for a property MPlayer does not know.
bool GetProperty(std::string_view name, const PlayState& state, SlaveOutcome& outcome) {
  const Mixer& audio = state.Audio();
  if (name == "pause") {
    outcome.answer = state.Paused() ? "ANS_pause=yes\r\n" : "ANS_pause=no\r\n";
  } else if ((name == "volume" || name == "mute") && !audio.HasAudio()) {
    outcome.warning = "Failed to get value of property '" + std::string(name) + "'.\r\n";
    outcome.answer = "ANS_ERROR=PROPERTY_UNAVAILABLE\r\n";
  } else if (name == "volume") {
    outcome.answer = Answer("ANS_volume=%f\r\n", audio.Volume());
  } else if (name == "mute") {
    outcome.answer = audio.Muted() ? "ANS_mute=yes\r\n" : "ANS_mute=no\r\n";
  } else {
    return false;
  }
  return true;
}

std::string SoundLine(const Mixer& audio, bool muteCommand) {
  if (muteCommand) return audio.Muted() ? "mute on" : "mute off";
  char text[32];
  std::snprintf(text, sizeof text, "volume %ld", std::lround(audio.Volume()));
  return text;
}

// The command without its prefix; false for anything MPlayer rejects.
bool Run(const std::vector<std::string_view>& words, PlayState& state, SlaveOutcome& outcome, bool& sought) {
  if (words.empty()) return false;
  const std::string_view name = words[0];
  const size_t args = words.size() - 1;
  Mixer& audio = state.Audio();
  if (name == "get_property" && args == 1) {
    if (!GetProperty(words[1], state, outcome)) return false;
  } else if (name == "get_time_pos" && args == 0) {
    outcome.answer = Answer("ANS_TIME_POSITION=%.1f\r\n", state.PositionMs() / 1000.0);
  } else if (name == "get_time_length" && args == 0) {
    // MPlayer's 0 for a length it does not know.
    outcome.answer = Answer("ANS_LENGTH=%.2f\r\n", state.LengthKnown() ? state.LengthMs() / 1000.0 : 0.0);
  } else if (name == "pause" && args == 0) {
    state.TogglePause();
  } else if (name == "seek" && args >= 1 && args <= 3) {
    double value = 0;
    long type = 0, exact = 0;
    if (!ParseDouble(words[1], value)) return false;
    if (args >= 2 && !ParseInt(words[2], type)) return false;
    if (args >= 3 && !ParseInt(words[3], exact)) return false;
    if (type == 0) {
      state.SeekBy(Ms(value));
    } else if (type == 2) {
      // A negative target is raised to 0 before the cast; as an unsigned number it would be huge
      // and SeekTo would clamp it to the clip's end.
      state.SeekTo(static_cast<uint64_t>(std::max<int64_t>(0, Ms(value))));
    } else {
      // Percent of the length: 50 in a clip of 3600000 ms gives 3600 * 50 / 100 = 1800 s.
      state.SeekTo(static_cast<uint64_t>(std::max<int64_t>(0, Ms(state.LengthMs() / 1000.0 * value / 100.0))));
    }
    sought = true;
  } else if (name == "volume" && args >= 1 && args <= 2) {
    double value = 0;
    long absolute = 0;
    if (!ParseDouble(words[1], value)) return false;
    if (args == 2 && !ParseInt(words[2], absolute)) return false;
    // Clamped while still a double: a huge value does not fit a float.
    const bool took = absolute != 0 ? audio.SetVolume(static_cast<float>(std::clamp(value, 0.0, 100.0)))
                                    : audio.StepVolume(value > 0);
    if (took) outcome.soundLine = SoundLine(audio, false);
  } else if (name == "mute" && args <= 1) {
    // -1 stands for no argument; a negative one given in the command toggles as well.
    long value = -1;
    if (args == 1 && !ParseInt(words[1], value)) return false;
    const bool took = value >= 0 ? audio.SetMuted(value != 0) : audio.ToggleMute();
    if (took) outcome.soundLine = SoundLine(audio, true);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void SlaveLineSplitter::Feed(std::string_view bytes, std::vector<std::string>& lines) {
  for (char c : bytes) {
    if (c == '\n') {
      // Works even when CR and LF arrive in separate calls, because partial_ still holds the CR.
      if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
      if (!partial_.empty()) lines.push_back(std::move(partial_));
      // A moved-from string has no guaranteed content, so it has to be emptied before the next
      // line.
      partial_.clear();
    } else if (partial_.size() < kMaxLine) {
      // Once kMaxLine bytes are held, the rest is dropped up to the next LF, and the start is
      // still passed on as a line.
      partial_ += c;
    }
  }
}

SlaveOutcome RunSlaveCommand(std::string_view line, PlayState& state) {
  std::vector<std::string_view> words = Words(line);
  Prefix prefix = Prefix::kNone;
  if (!words.empty()) {
    const std::string_view first = words[0];
    if (first == "pausing") prefix = Prefix::kPausing;
    if (first == "pausing_keep" || first == "pausing_keep_force") prefix = Prefix::kKeep;
    if (first == "pausing_toggle") prefix = Prefix::kToggle;
    if (prefix != Prefix::kNone) words.erase(words.begin());
  }
  // Covers a blank line and a prefix with no command after it; known stays false.
  if (words.empty()) return SlaveOutcome();

  // MPlayer's pause loop takes a pause command as the end of the pause,
  // whatever its prefix; so pause simply toggles.
  const bool pauseCommand = words[0] == "pause";
  const bool wasPaused = state.Paused();
  // Work on a copy: the pause may be ended below before Run rejects the command, and the caller's
  // state must not show that.
  PlayState after = state;
  // Without a prefix the pause ends before the command runs: it sees the clip playing.
  if (prefix == Prefix::kNone && !pauseCommand) after.SetPaused(false);
  SlaveOutcome outcome;
  bool sought = false;
  if (!Run(words, after, outcome, sought)) return SlaveOutcome();
  if (!pauseCommand) {
    switch (prefix) {
      // Applied after Run, so the command itself still saw the earlier pause state; pausing_keep
      // get_property pause therefore answers yes during a pause.
      case Prefix::kKeep: after.SetPaused(wasPaused); break;
      case Prefix::kPausing: after.SetPaused(true); break;
      case Prefix::kToggle: after.SetPaused(!wasPaused); break;
      case Prefix::kNone: break;
    }
  }

  state = after;
  outcome.known = true;
  outcome.unpaused = wasPaused && !state.Paused();
  // A seek takes precedence over a pause change in stateLine: seek 10 during a pause gives a seek
  // line, and only unpaused tells that the pause ended.
  if (sought) {
    outcome.stateLine = "seek " + ClockText(state.PositionMs());
  } else if (state.Paused() != wasPaused) {
    outcome.stateLine = std::string(state.Paused() ? "paused " : "playing ") + ClockText(state.PositionMs());
  }
  return outcome;
}

}  // namespace standin
