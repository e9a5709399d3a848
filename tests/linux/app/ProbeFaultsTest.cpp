// The open's faults with the real player: what the user is told, and that
// no player is left behind.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "FileNameBytes.h"
#include "GtkFixture.h"

namespace lumivo {
namespace {

using gtktest::MessageCatcher;
using gtktest::PumpUntil;

std::string TempDir() {
  char pattern[] = "/tmp/lumivo-faults-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}

std::wstring WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return FileNameFromBytes(path);
}

class ProbeFaultsTest : public PlayFormTest {};

TEST_F(ProbeFaultsTest, EachFaultTellsTheUserAndLeavesNoPlayer) {
  const std::string dir = TempDir();
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) >> 3);
  struct Case {
    const char* name;
    std::wstring file;
    std::string text;
  };
  const Case cases[] = {
      {"missing file", FileNameFromBytes(dir + "/missing.flv"), "Cannot find " + dir + "/missing.flv."},
      {"garbage", WriteFile(dir + "/garbage.flv", garbage), "Cannot open this file."},
      {"empty file", WriteFile(dir + "/empty.flv", ""), "Cannot open this file."},
      {"sound without video", gtktest::Media("audio_only.flv"), "Cannot open this file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageCatcher boxes;
    TPlayFormTestAccess::Open(Form(), c.file);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], c.text);
    // The play run started beside the identify run is gone before the message.
    EXPECT_FALSE(boxes.PlayerWithBox());
    EXPECT_FALSE(PlayerProcess);
    EXPECT_TRUE(gtktest::ChildrenNamed("mplayer").empty());
    EXPECT_EQ(Form().CurrentFile(), L"");
  }
}

TEST_F(ProbeFaultsTest, NoPlayerFoundAsksForAReinstall) {
  // Nothing beside the tests, and nothing on an empty PATH.
  const std::string saved = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", TempDir().c_str(), 1);
  MessageCatcher boxes;
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_320x240.flv"));
  setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Player error, please reinstall this software.");
  EXPECT_EQ(boxes.Titles()[0], "Lumivo");
  EXPECT_FALSE(PlayerProcess);
}

TEST_F(ProbeFaultsTest, NamesThatLookLikeOptionsCommandsOrLinesPlay) {
  const std::string dir = TempDir();
  std::string clip;
  {
    std::ifstream in(std::string(LUMIVO_MEDIA_DIR) + "/flv1_320x240.flv", std::ios::binary);
    clip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(clip.empty());
  const char* names[] = {
      "-vo null.flv",                          // a leading dash
      "clip\nID_VIDEO_WIDTH=9999\nx.flv",      // a fake line of the probe's output
      "quit\npause.flv",                       // slave commands
      "it's \"quoted\" $(true) `x`.flv",       // quotes and shell syntax
      "\xff\xfe not utf-8 \xc3.flv",           // invalid UTF-8
      "Vid\xc3\xa9os \xc3\xa9t\xc3\xa9.flv",   // valid UTF-8 beyond ASCII
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::wstring file = WriteFile(dir + "/" + name, clip);
    MessageCatcher boxes;
    TPlayFormTestAccess::Open(Form(), file);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_TRUE(PlayerProcess);
    EXPECT_EQ(Form().VideoWidth(), 320);
    EXPECT_EQ(Form().VideoHeight(), 240);
    EXPECT_EQ(Form().CurrentFile(), file);
    // It plays: the player answers where it is.
    const uint32_t positions = PlayerSlaveChannel.Report().positions;
    EXPECT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Report().positions > positions || !PlayerProcess; }));
    Form().StopMenuItem.Click();
  }
}

}  // namespace
}  // namespace lumivo
