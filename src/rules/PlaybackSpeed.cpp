#include "PlaybackSpeed.h"

namespace lumivo {

namespace {

struct Step {
  double value;
  const wchar_t* shown;
  const char* command;  // the value as the player reads it, '.' whatever the locale
};

constexpr Step kSteps[] = {
    {0.5, L"0.5x", "0.5"},   {0.75, L"0.75x", "0.75"}, {1, L"", "1"},  {1.25, L"1.25x", "1.25"},
    {1.5, L"1.5x", "1.5"},   {1.75, L"1.75x", "1.75"}, {2, L"2x", "2"},
};
constexpr int kNormal = 2;
constexpr int kLast = static_cast<int>(sizeof(kSteps) / sizeof(kSteps[0])) - 1;

}  // namespace

bool PlaybackSpeed::Faster() {
  if (step_ == kLast) return false;
  ++step_;
  return true;
}

bool PlaybackSpeed::Slower() {
  if (step_ == 0) return false;
  --step_;
  return true;
}

bool PlaybackSpeed::Reset() {
  if (step_ == kNormal) return false;
  step_ = kNormal;
  return true;
}

double PlaybackSpeed::Value() const { return kSteps[step_].value; }

bool PlaybackSpeed::Normal() const { return step_ == kNormal; }

std::wstring PlaybackSpeed::StripText() const { return kSteps[step_].shown; }

std::string PlaybackSpeed::Command() const {
  // pausing_keep_force: a paused player stays paused and holds its frame.
  return std::string("pausing_keep_force speed_set ") + kSteps[step_].command + "\n";
}

}  // namespace lumivo
