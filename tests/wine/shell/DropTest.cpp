// Files dropped on the window, delivered as the shell delivers them: a
// WM_DROPFILES carrying a DROPFILES block in global memory.
#include <windows.h>
#include <shlobj.h>

#include "DialogCatcher.h"
#include "ShellFixture.h"
#include "WindowRects.h"

namespace lumivo::shelltest {
namespace {

using winetest::Answer;
using winetest::DialogCatcher;

// The drop handle the shell would make for these names.
WPARAM MakeDrop(const std::vector<std::wstring>& names) {
  size_t chars = 1;  // the empty name that ends the list
  for (const std::wstring& name : names) chars += name.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* at = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& name : names) {
    CopyMemory(at, name.c_str(), name.size() * sizeof(wchar_t));
    at += name.size() + 1;
  }
  GlobalUnlock(memory);
  return reinterpret_cast<WPARAM>(memory);
}

class DropTest : public ShellTest {
 protected:
  // Handled by the time this returns.
  void Drop(const std::vector<std::wstring>& names) { SendMessageW(Hwnd(), WM_DROPFILES, MakeDrop(names), 0); }
  // A file that exists but is not a Flash video.
  std::wstring Other(const wchar_t* name) {
    temp_.Write(name, "not a video");
    return temp_.File(name);
  }
  size_t PlayRuns() {
    size_t runs = 0;
    for (const std::string& line : ReadLines(log_)) {
      if (line.rfind("cmdline ", 0) == 0 && line.find(" -wid ") != std::string::npos) ++runs;
    }
    return runs;
  }
};

TEST_F(DropTest, TheFirstFlashVideoOfADropPlaysAsIfOpened) {
  EXPECT_TRUE(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  const std::wstring first = Clip(L"first clip \u00e9t\u00e9.FLV");
  DialogCatcher catcher;
  Drop({Other(L"notes.txt"), first, Clip(L"second.f4v")});
  EXPECT_TRUE(catcher.Boxes().empty());
  ASSERT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), first);
  EXPECT_EQ(faults::CaptionOf(Hwnd()), L"Lumivo - " + first);
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Pause");
  // Sized as the open flow sizes a 320 by 240 video.
  EXPECT_TRUE(VideoAreaIs(Form(), 640, 480));
  ASSERT_TRUE(faults::WaitForLogLine(log_, "window "));
  EXPECT_EQ(PlayedFile(), Narrow(first));
  EXPECT_EQ(PlayRuns(), 1u);
}

TEST_F(DropTest, InFullScreenADropPlaysAndTheWindowStaysFullScreen) {
  Form().FullscreenMenuItem.Click();
  const winetest::Bounds before = winetest::OuterBounds(Hwnd());
  const std::wstring clip = Clip(L"clip.flv");
  Drop({clip});
  ASSERT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), clip);
  EXPECT_TRUE(Form().FullscreenMenuItem.Checked());
  EXPECT_EQ(winetest::OuterBounds(Hwnd()), before);
}

TEST_F(DropTest, ADropWithoutFlashVideoChangesNothingAndSaysNothing) {
  const std::wstring clip = Clip(L"clip.flv");
  ASSERT_NO_FATAL_FAILURE(Play(clip));
  const HANDLE player = PlayerProcess.Get();
  DialogCatcher catcher;
  Drop({Other(L"notes.txt"), Other(L"movie.mp4"), temp_.Path()});
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_EQ(PlayerProcess.Get(), player);
  EXPECT_EQ(WaitForSingleObject(player, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(Form().CurrentFile(), clip);
  EXPECT_EQ(PlayRuns(), 1u);
}

TEST_F(DropTest, ADroppedVideoThatIsGoneIsNamedAndPlaybackGoesOn) {
  const std::wstring clip = Clip(L"clip.flv");
  ASSERT_NO_FATAL_FAILURE(Play(clip));
  DialogCatcher catcher;
  catcher.Expect(Answer::Ok);
  // Gone between the drag and the drop, as a vanished file in the open dialog.
  Drop({temp_.File(L"gone.flv")});
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].text, L"Cannot find " + temp_.File(L"gone.flv") + L".");
  EXPECT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), clip);
}

TEST_F(DropTest, ADroppedFolderNamedLikeAVideoCannotBeOpenedAndPlaybackGoesOn) {
  const std::wstring clip = Clip(L"clip.flv");
  ASSERT_NO_FATAL_FAILURE(Play(clip));
  const std::wstring folder = temp_.File(L"folder.flv");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  DialogCatcher catcher;
  catcher.Expect(Answer::Ok);
  Drop({folder});
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].text, L"Cannot open this file.");
  EXPECT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), clip);
}

TEST_F(DropTest, ADropWhileAFileOpensIsIgnored) {
  const std::wstring opening = Clip(L"opening.flv");
  // Waiting in the queue; the open pumps it while the file is being probed.
  PostMessageW(Hwnd(), WM_DROPFILES, MakeDrop({Clip(L"dropped.flv")}), 0);
  TPlayFormTestAccess::Open(Form(), opening);
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, Hwnd(), WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE));
  ASSERT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), opening);
  ASSERT_TRUE(faults::WaitForLogLine(log_, "window "));
  EXPECT_EQ(PlayRuns(), 1u);
  EXPECT_EQ(PlayedFile(), Narrow(opening));
  EXPECT_EQ(CountOwnPlayerProcesses(), 1);
}

}  // namespace
}  // namespace lumivo::shelltest
