// lumivo.exe started with a file name on its command line, as Explorer's
// "Open with" starts it: the file opens once the window shows, exactly as
// one chosen in the open dialog. A second start hands its file to the first
// window; --help, --version and bad options answer without a window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultSupport.h"
#include "PlaybackStrip.h"
#include "StandInSupport.h"
#include "WindowRects.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

// All a pipe gives until its writer closes it.
std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

// The first visible top-level window of the process with this class.
HWND WindowOf(DWORD pid, const wchar_t* className) {
  struct Search {
    DWORD pid;
    const wchar_t* className;
    HWND found;
  } search{pid, className, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (owner != s->pid || !IsWindowVisible(hwnd) || std::wstring(name) != s->className) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = DirOf(temp_) + L"Lumivo app\\";
    media_ = DirOf(temp_) + L"Vid\u00e9os \u00e9t\u00e9\\";
    ASSERT_TRUE(CreateDirectoryW(app_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(media_.c_str(), nullptr));
    for (const wchar_t* name : {L"lumivo.exe", L"mplayer.exe"}) {
      ASSERT_TRUE(CopyFileW((BinDir() + name).c_str(), (app_ + name).c_str(), FALSE));
    }
    clip_ = media_ + L"clip \u6620\u753b.flv";
    ASSERT_TRUE(CopyFileW((BinDir() + L"fixtures\\flv1_320x240.flv").c_str(), clip_.c_str(), FALSE));
  }
  void TearDown() override {
    if (lumivo_.hProcess) {
      TerminateProcess(lumivo_.hProcess, 1);
      WaitForSingleObject(lumivo_.hProcess, 5000);
      CloseHandle(lumivo_.hProcess);
      CloseHandle(lumivo_.hThread);
    }
    faults::WaitNoOwnPlayers(5000);
  }

  // Starts lumivo.exe with these arguments after its quoted name, in
  // `currentDir`, and waits for its window.
  void Start(const std::wstring& arguments, const std::wstring& currentDir) {
    std::wstring command = L"\"" + app_ + L"lumivo.exe\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, currentDir.c_str(),
                               &startup, &lumivo_));
    ASSERT_TRUE(PumpUntil([&] { return (window_ = WindowOf(lumivo_.dwProcessId, L"LumivoForm")) != nullptr; },
                          20000));
  }

  // Starts another lumivo.exe with these arguments in `currentDir`, its
  // standard output and error into pipes, and waits for it to end (it must,
  // by itself): its exit code and what it wrote.
  struct Ended {
    DWORD code = 259;
    std::string out, err;
  };
  Ended RunToEnd(const std::wstring& arguments, const std::wstring& currentDir) {
    Ended ended;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 0));
    EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 0));
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    std::wstring command = L"\"" + app_ + L"lumivo.exe\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION second = {};
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        currentDir.c_str(), &startup, &second) != FALSE;
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    EXPECT_TRUE(started);
    if (started) {
      ended.out = ReadAll(outRead);
      ended.err = ReadAll(errRead);
      if (WaitForSingleObject(second.hProcess, 30000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(second.hProcess, &ended.code);
      } else {
        ADD_FAILURE() << "lumivo.exe " << Narrow(arguments) << " did not end by itself";
        TerminateProcess(second.hProcess, 1);
      }
      CloseHandle(second.hProcess);
      CloseHandle(second.hThread);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return ended;
  }

  // Closes it as the user would; it must end well and take its player along.
  void CloseIt() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(lumivo_.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(lumivo_.hProcess, &code);
    EXPECT_EQ(code, 0u);
  }

  void ExpectPlaying(const std::wstring& file) {
    const std::wstring caption = L"Lumivo - " + file;
    ASSERT_TRUE(PumpUntil([&] { return faults::CaptionOf(window_) == caption; }, 20000))
        << Narrow(faults::CaptionOf(window_));
    ASSERT_TRUE(faults::WaitForLogLine(log_, "window ", 20000));
    // A 320 by 240 video: a video area of 640 by 480 after the minimums and
    // the aspect fit, the strip's rows under it. The window is sized once the
    // identify run has answered, just after the caption; the play run may
    // have made its window before.
    const HWND videoArea = winetest::VideoAreaOf(window_);
    ASSERT_NE(videoArea, nullptr) << "no video area in Lumivo's window";
    PumpUntil([&] { return winetest::ChildBounds(videoArea) == winetest::Bounds{0, 0, 640, 480}; }, 20000);
    EXPECT_EQ(winetest::ChildBounds(videoArea), (winetest::Bounds{0, 0, 640, 480}));
    EXPECT_EQ(winetest::ClientBounds(window_),
              (winetest::Bounds{0, 0, 640, 480 + StripHeight(winetest::ScreenDpi())}));
    const std::string wid = " -wid " + std::to_string(reinterpret_cast<uintptr_t>(videoArea)) + " ";
    const std::string name = " \"" + Narrow(file) + "\"";
    bool played = false;
    for (const std::string& line : ReadLines(log_)) {
      played |= line.rfind("cmdline ", 0) == 0 && line.find(wid) != std::string::npos && line.size() > name.size() &&
                line.compare(line.size() - name.size(), name.size(), name) == 0;
    }
    EXPECT_TRUE(played) << "no play run of " << Narrow(file) << " into the video area";
  }

  TempDir temp_;
  std::wstring app_, media_, clip_;
  std::wstring log_ = temp_.File(L"player.log");
  PROCESS_INFORMATION lumivo_ = {};
  HWND window_ = nullptr;
};

TEST_F(CommandLineTest, AQuotedNameWithSpacesAndOtherScriptsOpensAndPlays) {
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  // Extra arguments are ignored.
  ASSERT_NO_FATAL_FAILURE(Start(L"\"" + clip_ + L"\" /extra \"more words\"", DirOf(temp_)));
  ASSERT_NO_FATAL_FAILURE(ExpectPlaying(clip_));
  ASSERT_NO_FATAL_FAILURE(CloseIt());
  EXPECT_TRUE(faults::WaitNoOwnPlayers());
}

TEST_F(CommandLineTest, ANameRelativeToTheCallersFolderOpensByItsFullName) {
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  ASSERT_NO_FATAL_FAILURE(Start(L"\"clip \u6620\u753b.flv\"", media_));
  ASSERT_NO_FATAL_FAILURE(ExpectPlaying(clip_));
  ASSERT_NO_FATAL_FAILURE(CloseIt());
}

TEST_F(CommandLineTest, ANameThatDoesNotExistIsNamed) {
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  ASSERT_NO_FATAL_FAILURE(Start(L"\"" + media_ + L"gone.flv\"", DirOf(temp_)));
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = WindowOf(lumivo_.dwProcessId, L"#32770")) != nullptr; }, 20000))
      << "no word of the missing file";
  // The message box's text is its static with id 0xFFFF.
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  EXPECT_EQ(std::wstring(text), L"Cannot find " + media_ + L"gone.flv.");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 20000));
  EXPECT_EQ(faults::CaptionOf(window_), faults::IdleCaption());
  // Neither probed nor played.
  EXPECT_TRUE(ReadLines(log_).empty());
  ASSERT_NO_FATAL_FAILURE(CloseIt());
}

TEST_F(CommandLineTest, AFolderNamedLikeAVideoCannotBeOpened) {
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  const std::wstring folder = media_ + L"folder.flv";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_NO_FATAL_FAILURE(Start(L"\"" + folder + L"\"", DirOf(temp_)));
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = WindowOf(lumivo_.dwProcessId, L"#32770")) != nullptr; }, 20000))
      << "no word of the folder";
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  EXPECT_EQ(std::wstring(text), L"Cannot open this file.");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 20000));
  EXPECT_EQ(faults::CaptionOf(window_), faults::IdleCaption());
  // Neither probed nor played.
  EXPECT_TRUE(ReadLines(log_).empty());
  ASSERT_NO_FATAL_FAILURE(CloseIt());
}

TEST_F(CommandLineTest, ASecondStartHandsItsFileToTheFirstWindowAndEnds) {
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  const std::wstring second = media_ + L"second \u00e9t\u00e9.flv";
  ASSERT_TRUE(CopyFileW(clip_.c_str(), second.c_str(), FALSE));
  ASSERT_NO_FATAL_FAILURE(Start(L"\"" + clip_ + L"\"", DirOf(temp_)));
  ASSERT_NO_FATAL_FAILURE(ExpectPlaying(clip_));

  // Named relative to the second start's own folder: the first gets the full name.
  const Ended handed = RunToEnd(L"\"second \u00e9t\u00e9.flv\"", media_);
  EXPECT_EQ(handed.code, 0u);
  // The caption changes before the player starts: wait for its play run.
  const std::string name = " \"" + Narrow(second) + "\"";
  EXPECT_TRUE(PumpUntil(
      [&] {
        for (const std::string& line : ReadLines(log_)) {
          if (line.rfind("cmdline ", 0) == 0 && line.find(" -wid ") != std::string::npos &&
              line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0) {
            return true;
          }
        }
        return false;
      },
      20000))
      << "no play run of the handed-over file";
  ASSERT_NO_FATAL_FAILURE(ExpectPlaying(second));
  // The second ended by itself; the first plays on: one Lumivo.
  EXPECT_EQ(WaitForSingleObject(lumivo_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first one ended";

  // Without a file it only brings the first to the front.
  const Ended bare = RunToEnd(L"", DirOf(temp_));
  EXPECT_EQ(bare.code, 0u);
  EXPECT_EQ(faults::CaptionOf(window_), L"Lumivo - " + second);
  ASSERT_NO_FATAL_FAILURE(CloseIt());
  EXPECT_TRUE(faults::WaitNoOwnPlayers());
}

TEST_F(CommandLineTest, HelpVersionAndBadOptionsAnswerWithoutAWindow) {
  const Ended version = RunToEnd(L"--version", DirOf(temp_));
  EXPECT_EQ(version.code, 0u);
  EXPECT_EQ(version.out, "Lumivo " LUMIVO_PROJECT_VERSION "\n");
  EXPECT_EQ(version.err, "");

  const Ended help = RunToEnd(L"--help", DirOf(temp_));
  EXPECT_EQ(help.code, 0u);
  EXPECT_EQ(help.out.rfind("Usage: lumivo.exe [OPTION]... [--] [FILE]\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  const Ended bad = RunToEnd(L"--bogus \"" + clip_ + L"\"", DirOf(temp_));
  EXPECT_EQ(bad.code, 2u);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("'--bogus'"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Usage: lumivo.exe"), std::string::npos) << bad.err;
}

TEST_F(CommandLineTest, AFileNamedLikeAnOptionOpensAfterTheEndOfOptions) {
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  const std::wstring named = media_ + L"--help";
  ASSERT_TRUE(CopyFileW(clip_.c_str(), named.c_str(), FALSE));
  ASSERT_NO_FATAL_FAILURE(Start(L"-- --help", media_));
  ASSERT_NO_FATAL_FAILURE(ExpectPlaying(named));
  ASSERT_NO_FATAL_FAILURE(CloseIt());
}

}  // namespace
}  // namespace lumivo
