#include "PlayerAnswers.h"

#include <cmath>
#include <cstdint>

namespace lumivo {

namespace {

// More significant digits than a double holds; the rest only round.
constexpr int kMantissaDigits = 19;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as printf's %f writes it in the C locale: digits, optionally a
// point and more digits, after a minus only where allowNegative (else only
// on a zero). strtod would follow the user's locale, where the decimal point
// may be a comma. A negative zero comes out as +0.
bool ParseDecimal(std::string_view text, bool allowNegative, double& number) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  uint64_t mantissa = 0;
  int taken = 0;     // significant digits in mantissa
  int exponent = 0;  // value = mantissa * 10^exponent
  size_t pos = 0;
  const size_t wholeStart = pos;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    if (taken < kMantissaDigits) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[pos] - '0');
      if (mantissa != 0) ++taken;
    } else {
      ++exponent;
    }
  }
  if (pos == wholeStart) return false;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const size_t fractionStart = pos;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      if (taken < kMantissaDigits) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(text[pos] - '0');
        if (mantissa != 0) ++taken;
        --exponent;
      }
    }
    if (pos == fractionStart) return false;
  }
  if (pos != text.size()) return false;
  if (negative && mantissa != 0 && !allowNegative) return false;

  // Up to 10^22 a power of ten is exact, so one division rounds once.
  double value = static_cast<double>(mantissa);
  for (; exponent > 0 && std::isfinite(value); --exponent) value *= 10;
  while (exponent < 0 && value != 0) {
    const int step = exponent < -22 ? 22 : -exponent;
    double power = 1;
    for (int i = 0; i < step; ++i) power *= 10;
    value /= power;
    exponent += step;
  }
  if (!std::isfinite(value)) return false;
  number = negative && value != 0 ? -value : value;  // a zero gives +0, also after a minus
  return true;
}

bool TakePrefix(std::string_view& line, std::string_view prefix) {
  if (line.substr(0, prefix.size()) != prefix) return false;
  line.remove_prefix(prefix.size());
  return true;
}

PlayerLine SecondsLine(PlayerLineKind kind, std::string_view text) {
  PlayerLine result;
  double seconds = 0;
  if (!ParseDecimal(text, false, seconds)) return result;
  result.kind = kind;
  result.seconds = seconds;
  return result;
}

// Whether text is yes or no, and which.
bool ParseYesNo(std::string_view text, bool& yes) {
  if (text != "yes" && text != "no") return false;
  yes = text == "yes";
  return true;
}

void AppendDecimal(std::string& text, uint64_t value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) text += digits[--count];
}

PlayerLine ParseLine(std::string_view line) {
  PlayerLine result;
  if (TakePrefix(line, "ANS_pause=")) {
    if (ParseYesNo(line, result.paused)) result.kind = PlayerLineKind::kPaused;
    return result;
  }
  if (TakePrefix(line, "ANS_mute=")) {
    if (ParseYesNo(line, result.muted)) result.kind = PlayerLineKind::kMute;
    return result;
  }
  if (TakePrefix(line, "ANS_volume=")) {
    // Out of range is still an answer, just clamped.
    double volume = 0;
    if (!ParseDecimal(line, true, volume)) return result;
    result.kind = PlayerLineKind::kVolume;
    result.volume = volume <= 0 ? 0 : volume >= 100 ? 100 : volume;
    return result;
  }
  if (TakePrefix(line, "ANS_ERROR=")) {
    result.kind = PlayerLineKind::kError;
    return result;
  }
  if (TakePrefix(line, "ANS_TIME_POSITION=")) return SecondsLine(PlayerLineKind::kPosition, line);
  if (TakePrefix(line, "ANS_LENGTH=") || TakePrefix(line, "ID_LENGTH=")) {
    return SecondsLine(PlayerLineKind::kLength, line);
  }
  if (TakePrefix(line, "ID_EXIT=")) {
    result.kind = PlayerLineKind::kExit;
    if (line == "EOF") {
      result.exit = PlayerExitReason::kEndOfFile;
    } else if (line == "QUIT") {
      result.exit = PlayerExitReason::kQuit;
    } else {
      result.exit = PlayerExitReason::kError;
    }
  }
  return result;
}

}  // namespace

PlayerLine ParsePlayerLine(std::string_view line) {
  PlayerLine result = ParseLine(line);
  result.answer = line.substr(0, 4) == "ANS_";
  return result;
}

std::string SeekCommand(double seconds) {
  // 99999 hours: far past any film, and the tenths stay exact in a double.
  constexpr double kMaxSeconds = 99999.0 * 3600;
  if (!(seconds > 0)) seconds = 0;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  const uint64_t tenths = static_cast<uint64_t>(std::floor(seconds * 10 + 0.5));
  std::string command = "pausing_keep seek ";
  AppendDecimal(command, tenths / 10);
  command += '.';
  AppendDecimal(command, tenths % 10);
  command += " 2\n";
  return command;
}

std::string VolumeCommand(int volume) {
  std::string command = "pausing_keep_force volume ";
  AppendDecimal(command, static_cast<uint64_t>(volume < 0 ? 0 : volume > 100 ? 100 : volume));
  command += " 1\n";
  return command;
}

std::string MuteCommand(bool on) {
  return on ? "pausing_keep_force mute 1\n" : "pausing_keep_force mute 0\n";
}

void PlayerLineSplitter::Hold(const char* data, size_t size) {
  if (dropping_) return;
  const size_t total = pending_.size() + (cr_held_ ? 1 : 0) + size;
  if (total <= kMaxLine) {
    pending_.append(data, size);
  } else if (total == kMaxLine + 1 && data[size - 1] == '\r') {
    // Over by one CR: the line still fits if LF follows.
    pending_.append(data, size - 1);
    cr_held_ = true;
  } else {
    pending_.clear();
    cr_held_ = false;
    dropping_ = true;
  }
}

}  // namespace lumivo
