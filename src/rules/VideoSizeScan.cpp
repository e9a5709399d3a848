#include "ProbeText.h"

namespace lumivo {

namespace {

constexpr std::wstring_view kWidthKey = L"ID_VIDEO_WIDTH=";
constexpr std::wstring_view kHeightKey = L"ID_VIDEO_HEIGHT=";

bool TakeValue(std::wstring_view line, std::wstring_view key, int32_t& target) {
  if (line.substr(0, key.size()) != key) return false;
  target = ProbeNumberValue(line.substr(key.size()));
  return true;
}

}  // namespace

void ScanVideoSize(const std::vector<std::wstring>& lines, int32_t& width, int32_t& height) {
  for (const std::wstring& line : lines) {
    TakeValue(line, kWidthKey, width);
    TakeValue(line, kHeightKey, height);
  }
}

}  // namespace lumivo
