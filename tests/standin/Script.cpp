/*
 * Turns the bytes of a script file into a Script, and works out from its steps the video size it
 * announces. ParseScript checks the header with IsScript, then cuts the text into lines and hands
 * each one that is neither blank nor a comment to ParseLine, which appends a step or passes play
 * lines to ParsePlay. Steps keep their order, while play lines set fields of one shared plan,
 * where a later line overrides an earlier one for the same field. ScriptedVideoSize works on a
 * finished Script, not on raw text.
 */
#include "Script.h"

namespace standin {

namespace {

// Counts of bytes and repeats; also keeps a length in ms far from overflow.
constexpr uint64_t kMaxBytes = uint64_t(1) << 40;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Decimal, or hex after 0x; a leading '-' gives the 32-bit pattern (exit -1).
bool ParseNumber(std::string_view text, uint64_t max, uint64_t& value, bool allowNegative = false) {
  text = TrimSpaces(text);
  bool negative = false;
  if (allowNegative && !text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  // A bare 0x is too short for this branch, stays decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base) return false;
    // Checks before multiplying, so v never passes max or wraps: with max 100, the text 101 stops
    // at v = 10 and d = 1, since 10 > 99 / 10. The subtraction needs max to be at least 15, the
    // largest digit.
    if (v > (max - d) / base) return false;
    v = v * base + d;
  }
  // -1 gives 0xFFFFFFFF; the mask matters for -0, which would otherwise give 0x100000000.
  value = negative ? (uint64_t(0x100000000) - v) & 0xFFFFFFFF : v;
  return true;
}

// Splits "word rest": the rest starts after exactly one space, so spaces
// beyond it are part of a text.
void SplitWord(std::string_view line, std::string_view& word, std::string_view& rest) {
  const size_t space = line.find(' ');
  word = line.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
}

bool ParsePlay(std::string_view args, PlayPlan& play) {
  std::string_view what, rest;
  SplitWord(TrimSpaces(args), what, rest);
  uint64_t ms = 0;
  // A directive with a bad or unwanted argument fails its own test, matches no later name and ends
  // in the final else.
  if (what == "crash" && TrimSpaces(rest).empty()) {
    play.crash = true;
  } else if (what == "nowindow" && TrimSpaces(rest).empty()) {
    play.noWindow = true;
  } else if (what == "ownwindow" && TrimSpaces(rest).empty()) {
    play.ownWindow = true;
  } else if (what == "replacewindow" && ParseNumber(rest, 0xFFFFFFFF, ms)) {
    play.replaceWindow = true;
    play.replaceAfterMs = static_cast<uint32_t>(ms);
  } else if (what == "stoppumping" && ParseNumber(rest, 0xFFFFFFFF, ms)) {
    play.stopPumping = true;
    play.stopPumpingAfterMs = static_cast<uint32_t>(ms);
  } else if (what == "stall" && ParseNumber(rest, 0xFFFFFFFF, ms)) {
    play.stall = true;
    play.stallMs = static_cast<uint32_t>(ms);
  } else if (what == "length" && ParseNumber(rest, kMaxBytes, ms)) {
    play.lengthMs = ms;
  } else if (what == "crashafter" && ParseNumber(rest, 0xFFFFFFFF, ms)) {
    play.crashAfter = true;
    play.crashAfterMs = static_cast<uint32_t>(ms);
  } else if (what == "flood" && ParseNumber(rest, kMaxBytes, ms)) {
    play.floodBytes = ms;
  } else if (what == "longline" && ParseNumber(rest, kMaxBytes, ms)) {
    play.longLineBytes = ms;
  } else if (what == "noaudio" && TrimSpaces(rest).empty()) {
    play.noAudio = true;
  } else if (what == "unknownlength" && TrimSpaces(rest).empty()) {
    play.unknownLength = true;
  } else if (what == "volume" && ParseNumber(rest, 100, ms)) {
    play.volume = static_cast<uint32_t>(ms);
  } else if (what == "windowdelay" && ParseNumber(rest, 0xFFFFFFFF, ms)) {
    play.windowDelayMs = static_cast<uint32_t>(ms);
  } else if (what == "destroywindow" && ParseNumber(rest, 0xFFFFFFFF, ms)) {
    play.destroyWindow = true;
    play.destroyAfterMs = static_cast<uint32_t>(ms);
  } else {
    return false;
  }
  return true;
}

bool ParseLine(std::string_view line, Script& script) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  std::string_view word, rest;
  SplitWord(line, word, rest);
  Step step;
  if (word == "write" || word == "stderr") {
    step.kind = word == "write" ? StepKind::kWrite : StepKind::kStderr;
    if (!Unescape(rest, step.bytes)) return false;
  } else if (word == "repeat") {
    std::string_view count, text;
    SplitWord(rest, count, text);
    step.kind = StepKind::kRepeat;
    if (!ParseNumber(count, kMaxBytes, step.count) || !Unescape(text, step.bytes)) return false;
  } else if (word == "sleep") {
    step.kind = StepKind::kSleep;
    if (!ParseNumber(rest, 0xFFFFFFFF, step.count)) return false;
  } else if (word == "exit") {
    uint64_t code;
    step.kind = StepKind::kExit;
    // code starts unset; ParseNumber fills it whenever it returns true, and a false return leaves
    // before it is read.
    if (!ParseNumber(rest, 0xFFFFFFFF, code, true)) return false;
    step.code = static_cast<uint32_t>(code);
  } else if (word == "play") {
    // Returns before push_back, since a play line adds no step.
    return ParsePlay(rest, script.play);
  } else {
    return false;
  }
  script.steps.push_back(std::move(step));
  return true;
}

}  // namespace

bool IsScript(std::string_view bytes) {
  if (bytes.substr(0, kScriptHeader.size()) != kScriptHeader) return false;
  // Requires the header to end its line, so a longer first line that merely starts with it is
  // refused.
  const std::string_view after = bytes.substr(kScriptHeader.size());
  return after.empty() || after.front() == '\n' || after.substr(0, 2) == "\r\n";
}

bool Unescape(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      case 't': bytes += '\t'; break;
      case '0': bytes += '\0'; break;
      case '\\': bytes += '\\'; break;
      case 'x': {
        // i stands on the x, so x and two digits need three characters from here. For \x41 the
        // digits give 4 * 16 + 1 = 65, and the loop's own ++i then passes the last digit.
        if (text.size() - i < 3) return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool ParseScript(std::string_view bytes, Script& script, std::string& error) {
  if (!IsScript(bytes)) {
    error = "missing header line";
    return false;
  }
  // Filled separately so that a bad line leaves the caller's script untouched.
  Script parsed;
  size_t pos = 0;
  // Blank and comment lines raise the number too, so it matches the line in the file. After a
  // final line end, pos equals the size and one more empty line is looked at and skipped.
  for (int number = 1; pos <= bytes.size(); ++number) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view bare = TrimSpaces(line);
    if (bare.empty() || bare.front() == '#') continue;  // the header is a comment too
    // Gets line rather than bare, because trailing spaces belong to the text of write, stderr and
    // repeat.
    if (!ParseLine(line, parsed)) {
      error = "bad script line " + std::to_string(number) + ": " + std::string(line);
      return false;
    }
  }
  script = std::move(parsed);
  return true;
}

bool ScriptedVideoSize(const Script& script, int32_t& width, int32_t& height) {
  std::string out;
  for (const Step& step : script.steps) {
    // Writes are joined before lines are cut, because one line may be spread over several writes.
    // Text from repeat and stderr does not count.
    if (step.kind == StepKind::kWrite) out += step.bytes;
    if (step.kind == StepKind::kExit) break;
  }
  uint64_t w = 0, h = 0;
  bool haveW = false, haveH = false;
  size_t pos = 0;
  while (pos < out.size()) {
    size_t end = out.find('\n', pos);
    if (end == std::string::npos) end = out.size();
    std::string_view line = std::string_view(out).substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view key, value;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    key = line.substr(0, equals);
    value = line.substr(equals + 1);
    // The first of each counts, as a reader of identify output takes it.
    if (key == "ID_VIDEO_WIDTH" && !haveW) haveW = ParseNumber(value, 0xFFFF, w);
    // A value that does not parse leaves the flag false, so a later line can still supply it; a
    // parsed 0 is kept and makes the call fail below.
    if (key == "ID_VIDEO_HEIGHT" && !haveH) haveH = ParseNumber(value, 0xFFFF, h);
  }
  if (!haveW || !haveH || w == 0 || h == 0) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

}  // namespace standin
