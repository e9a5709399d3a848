// The whole probe-output road: reads -> ProbeOutput -> decode -> lines -> size.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzText.h"
#include "ProbeText.h"

using lumivo::fuzz::IsBreakOrEnd;
using lumivo::fuzz::WidenLatin1;

namespace {

constexpr int32_t kUnset = -0x1234567;

bool HasTextByte(const std::string& read) {
  for (char c : read) {
    if (c == '\0') return false;
    if (static_cast<unsigned char>(c) > 32) return true;
  }
  return false;
}

// The last value a line gives for a key, or kUnset.
int32_t LastValue(const std::vector<std::wstring>& lines, const std::wstring& key) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->compare(0, key.size(), key) == 0) return lumivo::ProbeNumberValue(it->substr(key.size()));
  }
  return kUnset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Input: a length byte, then that many bytes of one read; repeated.
  std::vector<std::string> reads;
  for (size_t pos = 0; pos < size;) {
    const size_t wanted = data[pos];
    ++pos;
    const size_t length = std::min(wanted, size - pos);
    reads.emplace_back(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
  }

  lumivo::ProbeOutput output;
  lumivo::ProbeOutput inPlace;  // the same reads made as the pipe drain makes them
  // And kept in small blocks, so that lines run across block borders.
  lumivo::ProbeOutput small(size > 0 ? data[0] % 13 + 1 : 1);
  std::string stream;  // what the reads say, each cut at its first zero
  bool anyText = false;
  for (const std::string& read : reads) {
    output.AddRead(read.data(), read.size());
    read.copy(inPlace.ReadSpace(), read.size());
    inPlace.CommitRead(read.size());
    small.AddRead(read.data(), read.size());
    anyText = anyText || HasTextByte(read);
    stream += read.substr(0, read.find('\0'));
    FUZZ_CHECK(output.HasText() == anyText);
  }
  FUZZ_CHECK(output.Bytes() == stream);
  FUZZ_CHECK(inPlace.Bytes() == stream && inPlace.HasText() == anyText);

  // Where the reads were cut makes no difference: one read of it all agrees.
  lumivo::ProbeOutput whole;
  whole.AddRead(stream.data(), stream.size());
  FUZZ_CHECK(whole.Bytes() == output.Bytes() && whole.HasText() == output.HasText());

  const std::wstring decoded = WidenLatin1(output.Bytes().data(), output.Bytes().size());
  const std::vector<std::wstring> lines = lumivo::ProbeLinesFromText(decoded);
  // Decoding on the way to the lines gives the same lines, also in a code
  // page where other bytes stand for the breaks, blanks and zero.
  lumivo::ByteDecoding latin1{}, shifted{};
  for (size_t i = 0; i < latin1.size(); ++i) {
    latin1[i] = static_cast<wchar_t>(i);
    shifted[i] = static_cast<wchar_t>((i * 7 + 3) % 256 + (i & 0x80 ? 0x300 : 0));
  }
  FUZZ_CHECK(lumivo::ProbeLinesFromBytes(output.Bytes(), latin1) == lines);
  FUZZ_CHECK(lumivo::ProbeLinesFromBytes(inPlace, latin1) == lines);
  FUZZ_CHECK(small.Bytes() == stream && lumivo::ProbeLinesFromBytes(small, latin1) == lines);
  std::wstring viaShifted;
  for (char b : output.Bytes()) viaShifted += shifted[static_cast<unsigned char>(b)];
  FUZZ_CHECK(lumivo::ProbeLinesFromBytes(output.Bytes(), shifted) == lumivo::ProbeLinesFromText(viaShifted));
  FUZZ_CHECK(output.HasText() == !lines.empty());
  for (const std::wstring& line : lines) {
    for (wchar_t c : line) FUZZ_CHECK(!IsBreakOrEnd(c));
  }

  int32_t width = kUnset;
  int32_t height = kUnset;
  lumivo::ScanVideoSize(lines, width, height);
  FUZZ_CHECK(width == LastValue(lines, L"ID_VIDEO_WIDTH="));
  FUZZ_CHECK(height == LastValue(lines, L"ID_VIDEO_HEIGHT="));

  output.Clear();
  FUZZ_CHECK(!output.HasText() && output.Bytes().empty());
  return 0;
}
