/*
 * Turns the argument list into an Invocation by trying the forms in a fixed order: busy, then
 * play, then identify. Play goes before identify because its command line can hold -identify too.
 * A form that is recognised but malformed leaves the mode at kUnknown.
 */
#include "Invocation.h"

#include <algorithm>

namespace standin {

namespace {

// Digits only, no sign or spaces; value is untouched on failure. max must be at least 9, or max -
// d would wrap.
bool ParseDecimal(const std::wstring& text, uint64_t max, uint64_t& value) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    const unsigned d = static_cast<unsigned>(c - L'0');
    // Tests before multiplying, so v can't overflow. With max 100 and v 10, digit 0 passes (10 <=
    // 10) and digit 1 fails (10 > 9).
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  value = v;
  return true;
}

bool Has(const std::vector<std::wstring>& args, const wchar_t* word) {
  return std::find(args.begin(), args.end(), word) != args.end();
}

bool HasPair(const std::vector<std::wstring>& args, const wchar_t* first, const wchar_t* second) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == first && args[i + 1] == second) return true;
  }
  return false;
}

}  // namespace

Invocation ReadInvocation(const std::vector<std::wstring>& args) {
  Invocation call;
  uint64_t number = 0;
  if (args.size() == 2 && args[0] == L"--standin-busy" && ParseDecimal(args[1], 0xFFFFFFFF, number)) {
    call.mode = Mode::kBusy;
    call.busyMs = static_cast<uint32_t>(number);
    return call;
  }
  const auto wid = std::find(args.begin(), args.end(), L"-wid");
  if (wid != args.end()) {
    // The media name must come after the window number.
    const size_t valueAt = static_cast<size_t>(wid - args.begin()) + 1;
    if (valueAt + 1 < args.size() && ParseDecimal(args[valueAt], UINT64_MAX, number)) {
      call.mode = Mode::kPlay;
      call.targetWindow = number;
      call.media = args.back();
      // The search stops before the last argument, so a media file named -volume is not taken for
      // the option.
      const auto volume = std::find(args.begin(), args.end() - 1, L"-volume");
      // When nothing was found, volume is end() - 1 and this test fails before volume[1] is read.
      // A bad number leaves -1.
      if (volume + 1 < args.end() - 1 && ParseDecimal(volume[1], 100, number)) call.volume = static_cast<int>(number);
    }
    return call;
  }
  if (args.size() >= 4 && Has(args, L"-identify") && HasPair(args, L"-vo", L"null") &&
      args.back() != L"-identify" && args.back() != L"null") {
    call.mode = Mode::kIdentify;
    call.media = args.back();
  }
  return call;
}

std::wstring LogPathFor(const std::wstring& envValue, const std::wstring& media) {
  if (!envValue.empty()) return envValue;
  if (media.empty()) return std::wstring();
  return media + L".standin.log";
}

}  // namespace standin
