// What a stand-in command line asks for. Portable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

enum class Mode { kUnknown, kIdentify, kPlay, kBusy };

struct Invocation {
  Mode mode = Mode::kUnknown;
  std::wstring media;        // the last argument in identify and play mode
  uint64_t targetWindow = 0; // play: the -wid value
  uint32_t busyMs = 0;       // --standin-busy
  int volume = -1;           // play: -volume 0..100, as the mixer starts; -1 without
};

// args without the program name. -wid N means play (the play command line
// also holds -identify); -identify with -vo null means identify.
Invocation ReadInvocation(const std::vector<std::wstring>& args);

// LUMIVO_STANDIN_LOG when set and not empty, else the media name + ".standin.log".
std::wstring LogPathFor(const std::wstring& envValue, const std::wstring& media);

}  // namespace standin
