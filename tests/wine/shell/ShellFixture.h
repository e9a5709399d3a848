// A real main window with the stand-in player beside it, for the ways the
// shell reaches Lumivo: drops, media keys, the screen saver.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "StandInSupport.h"

namespace lumivo::shelltest {

using namespace lumivo::testing;

class ShellTest : public PlayFormTest {
 protected:
  void SetUp() override {
    PlayFormTest::SetUp();
    env_ = std::make_unique<ScopedEnv>(L"LUMIVO_STANDIN_LOG", log_);
  }
  void TearDown() override {
    TPlayFormTestAccess::Stop(Form());
    if (Form().FullscreenMenuItem.Checked()) Form().FullscreenMenuItem.Click();
    PlayFormTest::TearDown();
    env_.reset();
  }

  // A scripted clip of 320 by 240 in this test's folder, with more
  // directives for the player if given.
  std::wstring Clip(const std::wstring& name, const std::vector<std::string>& more = {}) {
    std::vector<std::string> script = {"write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n"};
    script.insert(script.end(), more.begin(), more.end());
    const std::wstring path = temp_.File(name);
    WriteScript(path, script);
    return path;
  }

  // Opens through the open flow and waits for the player's window, which
  // takes keys.
  void Play(const std::wstring& file) {
    TPlayFormTestAccess::Open(Form(), file);
    ASSERT_TRUE(PlayerProcess);
    ASSERT_TRUE(faults::WaitForLogLine(log_, "window "));
  }

  // The media file of the stand-in's last play run, from its command line.
  std::string PlayedFile() {
    std::string played;
    for (const std::string& line : ReadLines(log_)) {
      const size_t wid = line.rfind("cmdline ", 0) == 0 ? line.find(" -wid ") : std::string::npos;
      const size_t open = line.rfind(" \"");
      if (wid != std::string::npos && open != std::string::npos && line.size() > open + 3) {
        played = line.substr(open + 2, line.size() - open - 3);
      }
    }
    return played;
  }

  TempDir temp_;
  std::wstring log_ = temp_.File(L"player.log");
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace lumivo::shelltest
