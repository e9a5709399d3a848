/*
 * Checks how ReadInvocation turns an argument list into a mode, a media path, a target window, a
 * volume and a busy time, and how LogPathFor picks a log path. CommandLines runs once per row of
 * its table, and rows that fit no mode expect empty media and window 0 even where the arguments
 * held one. The later tests walk small cases of their own, where volume -1 stands for no usable
 * value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Invocation.h"

namespace {

using standin::Mode;

struct Case {
  const char* name;
  std::vector<std::wstring> args;
  Mode mode;
  std::wstring media;
  uint64_t window;
};

// GoogleTest prints a parameter through this operator, and finds it because it is in the same
// namespace as Case.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class CommandLines : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLines, GiveModeMediaAndWindow) {
  const standin::Invocation call = standin::ReadInvocation(GetParam().args);
  EXPECT_EQ(call.mode, GetParam().mode);
  EXPECT_EQ(call.media, GetParam().media);
  EXPECT_EQ(call.targetWindow, GetParam().window);
}

// The front-end's probe and play command lines, split as CommandLineToArgvW does.
const Case kCases[] = {
    {"Probe", {L"-ao", L"null", L"-vo", L"null", L"-frames", L"0", L"-identify", L"C:\\v\\a b.flv"},
     Mode::kIdentify, L"C:\\v\\a b.flv", 0},
    {"Play",
     {L"-wid", L"4294967295", L"-vo", L"directx", L"-colorkey", L"0x101010", L"-framedrop", L"-autosync", L"100",
      L"-vf", L"screenshot", L"-slave", L"-quiet", L"-identify", L"-priority", L"abovenormal", L"C:\\v\\a.f4v"},
     Mode::kPlay, L"C:\\v\\a.f4v", 4294967295u},
    {"PlayWithoutMedia", {L"-wid", L"65552"}, Mode::kUnknown, L"", 0},
    {"PlayWindowNotANumber", {L"-wid", L"0x10", L"a.flv"}, Mode::kUnknown, L"", 0},
    {"IdentifyNeedsVoNull", {L"-vo", L"directx", L"-identify", L"a.flv"}, Mode::kUnknown, L"", 0},
    {"IdentifyNeedsIdentify", {L"-ao", L"null", L"-vo", L"null", L"a.flv"}, Mode::kUnknown, L"", 0},
    {"Nothing", {}, Mode::kUnknown, L"", 0},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, CommandLines, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartVolume, PlayTakesItFromTheVolumeOption) {
  const struct {
    std::vector<std::wstring> args;
    int volume;
  } cases[] = {
      {{L"-wid", L"5", L"-quiet", L"a.flv"}, -1},
      {{L"-wid", L"5", L"-volume", L"80", L"a.flv"}, 80},
      {{L"-wid", L"5", L"-volume", L"0", L"a.flv"}, 0},
      {{L"-wid", L"5", L"-volume", L"101", L"a.flv"}, -1},
      {{L"-wid", L"5", L"-volume", L"loud", L"a.flv"}, -1},
      // The media's own name is never taken for the value.
      {{L"-wid", L"5", L"-volume", L"40.flv"}, -1},
  };
  for (const auto& c : cases) {
    const standin::Invocation call = standin::ReadInvocation(c.args);
    EXPECT_EQ(call.mode, Mode::kPlay);
    // The label is the argument before the media: the volume value in the middle rows, but -quiet
    // in the first and -volume in the last. Copying wide characters into a narrow string works
    // here because the table is plain ASCII.
    EXPECT_EQ(call.volume, c.volume) << std::string(c.args[c.args.size() - 2].begin(), c.args[c.args.size() - 2].end());
  }
}

TEST(BusySwitch, TakesMilliseconds) {
  const auto call = standin::ReadInvocation({L"--standin-busy", L"250"});
  EXPECT_EQ(call.mode, Mode::kBusy);
  EXPECT_EQ(call.busyMs, 250u);
  EXPECT_EQ(standin::ReadInvocation({L"--standin-busy", L"soon"}).mode, Mode::kUnknown);
}

TEST(LogPath, EnvironmentWinsElseBesideTheMedia) {
  EXPECT_EQ(standin::LogPathFor(L"C:\\t\\run.log", L"C:\\v\\a.flv"), L"C:\\t\\run.log");
  EXPECT_EQ(standin::LogPathFor(L"", L"C:\\v\\a.flv"), L"C:\\v\\a.flv.standin.log");
  EXPECT_EQ(standin::LogPathFor(L"", L""), L"");
}

}  // namespace
