/*
 * Picks the video size out of the identify lines; both overloads feed each line to ScanLine, which
 * tries the two keys.
 */
#include "ProbeText.h"

namespace lumivo {

namespace {

constexpr std::wstring_view kWidthKey = L"ID_VIDEO_WIDTH=";
constexpr std::wstring_view kHeightKey = L"ID_VIDEO_HEIGHT=";

bool TakeValue(std::wstring_view line, std::wstring_view key, int32_t& target) {
  // The key must start the line, in exactly this case. A line shorter than the key compares
  // unequal, and target is left untouched on any mismatch.
  if (line.substr(0, key.size()) != key) return false;
  target = ProbeNumberValue(line.substr(key.size()));
  return true;
}

void ScanLine(std::wstring_view line, int32_t& width, int32_t& height) {
  TakeValue(line, kWidthKey, width);
  TakeValue(line, kHeightKey, height);
}

}  // namespace

void ScanVideoSize(const std::vector<std::wstring>& lines, int32_t& width, int32_t& height) {
  for (const std::wstring& line : lines) ScanLine(line, width, height);
}

void ScanVideoSize(const TextLines& lines, int32_t& width, int32_t& height) {
  for (size_t i = 0; i < lines.size(); ++i) ScanLine(lines[i], width, height);
}

}  // namespace lumivo
