// The player's answers: any bytes, fed in any pieces, give bounded lines
// that do not depend on where the pieces were cut; and a conversation fed
// those lines between questions and seeks keeps its report sane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzText.h"
#include "PlayerAnswers.h"
#include "PlayerConversation.h"

using lumivo::PlayerLineSplitter;

namespace {

constexpr size_t kMax = PlayerLineSplitter::kMaxLine;

// Input: a byte for the piece sizes, then the stream. 0xFE n b stands for
// n * 64 + 1 copies of b, so that short inputs reach lines past kMaxLine;
// the copies stop at kMaxStream, to keep each run quick.
constexpr size_t kMaxStream = 1 << 14;

std::string StreamFrom(const uint8_t* data, size_t size) {
  std::string stream;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFE && i + 2 < size) {
      const size_t copies = size_t{data[i + 1]} * 64 + 1;
      if (stream.size() < kMaxStream) {
        stream.append(std::min(copies, kMaxStream - stream.size()), static_cast<char>(data[i + 2]));
      }
      i += 2;
    } else {
      stream += static_cast<char>(data[i]);
    }
  }
  return stream;
}

// The rule written plainly: cut at LF, drop one CR before it, drop long lines.
std::vector<std::string> ModelLines(const std::string& stream) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t lf; (lf = stream.find('\n', begin)) != std::string::npos; begin = lf + 1) {
    std::string line = stream.substr(begin, lf - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() <= kMax) lines.push_back(line);
  }
  return lines;
}

void CheckSameLines(const char* what, const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  if (got == expected) return;
  std::fprintf(stderr, "%s: %zu lines, expected %zu\n", what, got.size(), expected.size());
  for (size_t i = 0; i < got.size() && i < expected.size(); ++i) {
    if (got[i] != expected[i]) {
      std::fprintf(stderr, "first difference at line %zu: %zu bytes, expected %zu\n", i, got[i].size(),
                   expected[i].size());
      break;
    }
  }
  FUZZ_CHECK(got == expected);
}

void CheckParse(std::string_view line) {
  const lumivo::PlayerLine parsed = lumivo::ParsePlayerLine(line);
  if (parsed.kind == lumivo::PlayerLineKind::kPosition || parsed.kind == lumivo::PlayerLineKind::kLength) {
    if (!std::isfinite(parsed.seconds) || std::signbit(parsed.seconds)) {
      std::fprintf(stderr, "seconds %g from a line of %zu bytes\n", parsed.seconds, line.size());
    }
    FUZZ_CHECK(std::isfinite(parsed.seconds) && !std::signbit(parsed.seconds));
  } else {
    FUZZ_CHECK(parsed.seconds == 0);
  }
  FUZZ_CHECK(parsed.paused == false || parsed.kind == lumivo::PlayerLineKind::kPaused);
  FUZZ_CHECK((parsed.exit != lumivo::PlayerExitReason::kNone) == (parsed.kind == lumivo::PlayerLineKind::kExit));
  if (parsed.kind == lumivo::PlayerLineKind::kVolume) {
    FUZZ_CHECK(parsed.volume >= 0 && parsed.volume <= 100 && !std::signbit(parsed.volume));
  } else {
    FUZZ_CHECK(parsed.volume == 0);
  }
  FUZZ_CHECK(parsed.muted == false || parsed.kind == lumivo::PlayerLineKind::kMute);
  FUZZ_CHECK(parsed.answer == (line.substr(0, 4) == "ANS_"));
}

bool Sane(double number, double low, double high) { return std::isfinite(number) && number >= low && number <= high; }

// The lines with questions and seeks written in between, as the generator
// picks them: whatever comes, the report holds sane numbers and the
// questions waiting stay within their bound.
void CheckConversation(const std::vector<std::string>& lines, uint32_t state) {
  using lumivo::PlayerConversation;
  PlayerConversation talk;
  uint32_t answers = 0;
  for (const std::string& line : lines) {
    state = state * 1664525u + 1013904223u;
    for (uint32_t asks = (state >> 24) % 4; asks > 0; --asks) {
      const bool could = talk.CanAsk();
      const uint32_t before = talk.Unanswered();
      talk.Asked(static_cast<lumivo::PlayerQuestion>((state >> (asks * 3)) % 5));
      FUZZ_CHECK(talk.Unanswered() == before + (could ? 1 : 0));
    }
    if ((state >> 12) % 8 == 0) {
      talk.Seeked();
      FUZZ_CHECK(talk.SeekPending());
    }
    if ((state >> 4) % 512 == 0) {
      talk.Reset();
      answers = 0;
      FUZZ_CHECK(talk.Unanswered() == 0 && !talk.SeekPending());
    }

    const uint32_t waiting = talk.Unanswered();
    const uint32_t positions = talk.Report().positions;
    const bool answer = line.substr(0, 4) == "ANS_";
    talk.Take(line);
    answers += answer ? 1 : 0;

    const lumivo::PlayerReport& r = talk.Report();
    FUZZ_CHECK(talk.Unanswered() <= PlayerConversation::kMaxUnanswered);
    FUZZ_CHECK(talk.CanAsk() == (talk.Unanswered() < PlayerConversation::kMaxUnanswered));
    FUZZ_CHECK(talk.Unanswered() == (answer && waiting > 0 ? waiting - 1 : waiting));
    FUZZ_CHECK(r.answers == answers);
    FUZZ_CHECK(r.positions == positions || (r.positions == positions + 1 && !talk.SeekPending()));
    FUZZ_CHECK(r.positions <= r.answers);
    FUZZ_CHECK(Sane(r.position, 0, 1e308) && Sane(r.length, 0, 1e308));
    if (!Sane(r.volume, 0, 100)) std::fprintf(stderr, "volume %g\n", r.volume);
    FUZZ_CHECK(Sane(r.volume, 0, 100));
    FUZZ_CHECK(!r.volumeKnown || r.audio == lumivo::AudioState::kPresent);
    FUZZ_CHECK(!r.muteKnown || r.audio == lumivo::AudioState::kPresent);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t largest = uint32_t{data[0]} * 37 + 1;
  const std::string stream = StreamFrom(data + 1, size - 1);

  // Piece sizes from 0 to largest, from a small generator seeded by the input.
  uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t>(stream.size()) ^ (uint32_t{data[0]} << 16);
  PlayerLineSplitter pieces;
  std::vector<std::string> lines;
  const auto keep = [&](std::string_view line) {
    if (line.size() > kMax || line.find('\n') != std::string_view::npos) {
      std::fprintf(stderr, "reported a line of %zu bytes, LF at %zu\n", line.size(), line.find('\n'));
    }
    FUZZ_CHECK(line.size() <= kMax && line.find('\n') == std::string_view::npos);
    lines.emplace_back(line);
  };
  for (size_t at = 0; at < stream.size();) {
    state = state * 1664525u + 1013904223u;
    const size_t piece = std::min<size_t>((state >> 8) % (largest + 1), stream.size() - at);
    pieces.Feed(stream.data() + at, piece, keep);
    at += piece;
    if (pieces.Pending() > kMax) std::fprintf(stderr, "Pending() %zu after byte %zu\n", pieces.Pending(), at);
    FUZZ_CHECK(pieces.Pending() <= kMax);
  }

  std::vector<std::string> wholeLines;
  PlayerLineSplitter whole;
  whole.Feed(stream.data(), stream.size(), [&](std::string_view line) { wholeLines.emplace_back(line); });
  CheckSameLines("fed in pieces vs whole", lines, wholeLines);
  CheckSameLines("fed whole vs model", wholeLines, ModelLines(stream));

  for (const std::string& line : lines) CheckParse(line);
  CheckParse(stream);
  CheckConversation(lines, state);
  return 0;
}
