// The identify run on real pipes and processes, with scripted stand-in output.
#include <windows.h>

#include <gtest/gtest.h>

#include "Commands.h"
#include "FaultSupport.h"
#include "ProbeRun.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

struct ProbeResult {
  ProbeRunOutcome outcome = ProbeRunOutcome::NotStarted;
  uint32_t exitCode = 0;
  ProbeOutput output;
  std::vector<std::wstring> lines;
  int32_t width = 0;
  int32_t height = 0;
};

ProbeResult RunScript(const std::vector<std::string>& directives) {
  TempDir temp;
  const std::wstring script = temp.File(L"clip.flv");
  WriteScript(script, directives);
  ProbeResult r;
  r.outcome = RunProbeProcess(BuildProbeCommandLine(BinDir(), script), r.output, r.exitCode);
  r.lines = ProbeLinesFromText(DecodeAnsi(r.output.Bytes()));
  ScanVideoSize(r.lines, r.width, r.height);
  return r;
}

TEST(ProbeRun, ReadsSizesAndExitCode) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    uint32_t exitCode;
    int32_t width, height;
    bool hasText;
  };
  const Case cases[] = {
      {"plain sizes", {"write ID_VIDEO_WIDTH=640\\r\\nID_VIDEO_HEIGHT=360\\r\\n"}, 0, 640, 360, true},
      {"later width wins",
       {"write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n", "sleep 100", "write ID_VIDEO_WIDTH=400\\n"}, 0, 400, 240,
       true},
      {"no size lines", {"write ID_LENGTH=3.00\\n"}, 0, 0, 0, true},
      {"exit 1 with sizes", {"write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n", "exit 1"}, 1, 640, 360, true},
      {"blanks only", {"write  \\r\\n\\t \\n"}, 0, 0, 0, false},
      {"nothing at all", {}, 0, 0, 0, false},
      {"stderr counts too", {"stderr ID_VIDEO_WIDTH=176\\nID_VIDEO_HEIGHT=144\\n"}, 0, 176, 144, true},
  };
  for (const Case& c : cases) {
    const ProbeResult r = RunScript(c.script);
    ASSERT_EQ(r.outcome, ProbeRunOutcome::Ended) << c.name;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(r.width, c.width) << c.name;
    EXPECT_EQ(r.height, c.height) << c.name;
    EXPECT_EQ(r.output.HasText(), c.hasText) << c.name;
  }
}

TEST(ProbeRun, ReadBordersDoNotCutLines) {
  // Each write reaches us on its own; a line cut between them must survive.
  const ProbeResult r = RunScript({"write ID_VIDEO_WI", "sleep 150", "write DTH=854\\r", "sleep 150",
                                   "write \\nID_VIDEO_HEIGHT=4", "sleep 150", "write 80\\n"});
  EXPECT_EQ(r.width, 854);
  EXPECT_EQ(r.height, 480);
}

TEST(ProbeRun, ZeroByteDropsTheRestOfItsReadOnly) {
  const ProbeResult r = RunScript({"write ID_VIDEO_WIDTH=640\\n\\0ID_VIDEO_HEIGHT=360\\n", "sleep 200",
                                   "write ID_VIDEO_HEIGHT=480\\n"});
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  EXPECT_EQ(r.output.Bytes().find("360"), std::string::npos);
}

TEST(ProbeRun, LargeOutputIsReadWhole) {
  // Far more than one read of 10240 bytes waiting at once.
  const ProbeResult r = RunScript({"repeat 4000 ID_CLIP_INFO_NAME0=padding\\n",
                                   "write ID_VIDEO_WIDTH=1920\\nID_VIDEO_HEIGHT=1080\\n", "sleep 300"});
  const std::string filler = "ID_CLIP_INFO_NAME0=padding\n";
  const std::string sizes = "ID_VIDEO_WIDTH=1920\nID_VIDEO_HEIGHT=1080\n";
  EXPECT_EQ(r.output.Bytes().size(), 4000 * filler.size() + sizes.size());
  EXPECT_EQ(r.width, 1920);
  EXPECT_EQ(r.height, 1080);
}

TEST(ProbeRun, AFullReadNeverWaitsForBytesNotYetWritten) {
  // Exactly one full read waiting, then a player that writes nothing more:
  // a drain that waited for more would sit in the read past the time limit.
  TempDir temp;
  const std::wstring script = temp.File(L"clip.flv");
  WriteScript(script, {"repeat 1024 ID_X=1234\\n", "sleep 60000"});
  ProbeOutput output;
  uint32_t code = 0;
  // The limit is the wait for the player to start and write: generous, as
  // a busy machine may take seconds to start it.
  EXPECT_EQ(RunProbeProcess(BuildProbeCommandLine(BinDir(), script), output, code, 10000), ProbeRunOutcome::TimedOut);
  EXPECT_EQ(output.Bytes().size(), ProbeOutput::kMaxRead);
}

TEST(ProbeRun, LinesDecodeEachByteInTheAnsiCodePageOnce) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += "\r\nID_VIDEO_WIDTH=640\n\rtail \xE9";
  ProbeOutput output;
  output.AddRead(bytes.data(), bytes.size());
  const std::vector<std::wstring> lines = DecodeProbeLines(output).ToVector();
  EXPECT_EQ(lines, ProbeLinesFromText(DecodeAnsi(output.Bytes())));
  // Bytes 1 to 32, the CR and LF among them, are trimmed; LF CR is two breaks.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], L"ID_VIDEO_WIDTH=640");
  EXPECT_EQ(lines[2], L"");
}

TEST(ProbeRun, OutputJustBeforeTheEndIsKept) {
  for (int i = 0; i < 5; ++i) {
    const ProbeResult r = RunScript({"sleep 50", "write ID_VIDEO_WIDTH=720\\nID_VIDEO_HEIGHT=576"});
    EXPECT_EQ(r.width, 720) << "run " << i;
    EXPECT_EQ(r.height, 576) << "run " << i;
  }
}

TEST(ProbeRun, HighBytesDecodeInTheAnsiCodePage) {
  const ProbeResult r = RunScript({"write ID_CLIP_INFO_VALUE0=caf\\xE9\\nID_VIDEO_WIDTH=2\\n"});
  wchar_t expected = 0;
  const char byte = static_cast<char>(0xE9);
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &expected, 1), 1);
  ASSERT_GE(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], std::wstring(L"ID_CLIP_INFO_VALUE0=caf") + expected);
}

TEST(ProbeRun, APlayerThatCannotStartIsReported) {
  TempDir temp;
  ProbeOutput output;
  uint32_t code = 0;
  EXPECT_EQ(RunProbeProcess(BuildProbeCommandLine(DirOf(temp), temp.File(L"a.flv")), output, code),
            ProbeRunOutcome::NotStarted);
  EXPECT_TRUE(output.Bytes().empty());
  // Longer than process creation accepts.
  const std::wstring huge = BuildProbeCommandLine(BinDir(), std::wstring(40000, L'a'));
  EXPECT_EQ(RunProbeProcess(huge, output, code), ProbeRunOutcome::NotStarted);
}

TEST(ProbeRun, CommandLinesLongerThan512CharactersRun) {
  TempDir temp;
  const std::wstring script = temp.File(L"clip.flv");
  WriteScript(script, {"write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n"});
  // The same file, named through many "." steps.
  std::wstring longName = DirOf(temp);
  for (int i = 0; i < 300; ++i) longName += L".\\";
  longName += L"clip.flv";
  const std::wstring command = BuildProbeCommandLine(BinDir(), longName);
  ASSERT_GT(command.size(), 600u);
  ProbeOutput output;
  uint32_t code = 7;
  ASSERT_EQ(RunProbeProcess(command, output, code), ProbeRunOutcome::Ended);
  int32_t w = 0, h = 0;
  ScanVideoSize(ProbeLinesFromText(DecodeAnsi(output.Bytes())), w, h);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(w, 640);
}

TEST(ProbeRun, ExitCode259IsAnEndNotALivePlayer) {
  const ProbeResult r = RunScript({"write ID_VIDEO_WIDTH=640\\n", "exit 259"});
  EXPECT_EQ(r.outcome, ProbeRunOutcome::Ended);
  EXPECT_EQ(r.exitCode, 259u);
}

TEST(ProbeRun, LeavesNoHandlesOpen) {
  RunScript({"write ID_VIDEO_WIDTH=640\\n"});  // warm up lazily made objects
  // Wine answers 0 to GetProcessHandleCount; this counts from its handle table.
  const DWORD before = faults::HandleCount();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 5; ++i) RunScript({"write ID_VIDEO_WIDTH=640\\n", "exit 1"});
  EXPECT_LE(faults::HandleCount(), before);
}

}  // namespace
}  // namespace lumivo
