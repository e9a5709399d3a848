// The probe and the installation check as the user meets them: messages,
// the cursor, and what the window keeps.
#include <windows.h>

#include "DialogCatcher.h"
#include "PlayFormFixture.h"
#include "PlayerFile.h"
#include "PlayerFileMarks.h"
#include "Screen.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using winetest::Answer;
using winetest::DialogCatcher;

// The first two texts part at the comma and the full stop after "file", so neither contains the
// other and a substring search tells them apart.
constexpr wchar_t kUnknownFormat[] = L"Failed to open this file, unknown format or damaged.";
constexpr wchar_t kNotStarted[] = L"Failed to open this file.";
constexpr wchar_t kReinstall[] = L"Player error, please reinstall this software.";

// Tests work on a temporary folder: Script puts the media file there, and UsePlayerFolder makes it
// the AppDir as well. Without that call the probe uses the AppDir the run began with.
class ProbeUiTest : public PlayFormTest {
 protected:
  // AppDir is shared by the whole run, so it goes back to its old value here, or later tests would
  // look for the player in this test's folder.
  void TearDown() override {
    AppDir = saved_app_dir_;
    PlayFormTest::TearDown();
  }
  std::wstring Script(const std::vector<std::string>& directives) {
    const std::wstring path = temp_.File(L"clip.flv");
    WriteScript(path, directives);
    return path;
  }
  // Runs the probe with a busy cursor set before; every box answered OK.
  bool Probe(const std::wstring& file, std::vector<winetest::CaughtBox>& boxes, int expectBoxes) {
    tk::TheScreen().SetCursor(tk::Cursor::HourGlass);
    DialogCatcher catcher;
    // The answers are queued before the probe runs, because the call does not return until its
    // boxes are closed.
    for (int i = 0; i < expectBoxes; ++i) catcher.Expect(Answer::Ok);
    const bool result = TPlayFormTestAccess::Probe(Form(), file);
    // The catcher ends with this function, so the caller gets its own copy of the boxes.
    boxes = catcher.Boxes();
    EXPECT_TRUE(catcher.Problems().empty());
    EXPECT_EQ(tk::TheScreen().GetCursor(), tk::Cursor::Default);
    return result;
  }
  // A folder of our own holding the given player bytes, made AppDir.
  void UsePlayerFolder(const std::string* playerBytes) {
    // Null writes no file, which leaves the folder without a player unless an earlier call put one
    // there.
    if (playerBytes) WriteFileBytes(temp_.File(L"mplayer.exe"), *playerBytes);
    AppDir = DirOf(temp_);
  }
  // Builds a file of zeros with the expected mark bytes set at their offsets in the block.
  static std::string MarkedPlayer(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < kMarkOffsets.size(); ++i) {
      // Marks past the end are skipped, so a short size gives a short file and no write outside
      // the string.
      if (kMarkBlockOffset + kMarkOffsets[i] < size) {
        bytes[kMarkBlockOffset + kMarkOffsets[i]] = static_cast<char>(kShippedPlayerMarks[i]);
      }
    }
    return bytes;
  }
  // Runs the installation check and returns how many boxes it showed. One answer is queued even
  // where no box is due. The check must return true exactly when no box appeared, and a box that
  // did appear must carry the reinstall text.
  int CheckBoxes() {
    DialogCatcher catcher;
    catcher.Expect(Answer::Ok);
    const bool ok = TPlayFormTestAccess::CheckPlayer(Form());
    EXPECT_TRUE(catcher.Problems().empty());
    for (const auto& box : catcher.Boxes()) EXPECT_EQ(box.text, kReinstall);
    EXPECT_EQ(ok, catcher.Boxes().empty());
    return static_cast<int>(catcher.Boxes().size());
  }

  TempDir temp_;
  // Read when the fixture is built, before a test body can change AppDir.
  std::wstring saved_app_dir_ = AppDir;
};

TEST_F(ProbeUiTest, OutcomesMessagesAndSizes) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    bool result;
    const wchar_t* message;  // null: no box
    int32_t width, height;
  };
  // The last row splits the name ID_VIDEO_HEIGHT between two writes 150 ms apart, so the reader
  // has to join the pieces before it looks for sizes.
  const Case cases[] = {
      {"sizes read", {"write ID_VIDEO_WIDTH=640\\r\\nID_VIDEO_HEIGHT=360\\r\\n"}, true, nullptr, 640, 360},
      {"later width wins", {"write ID_VIDEO_WIDTH=320\\nID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n"}, true, nullptr,
       640, 360},
      {"missing size stays 0", {"write ID_VIDEO_WIDTH=640\\n"}, true, nullptr, 640, 0},
      {"bad number gives 0", {"write ID_VIDEO_WIDTH=abc\\nID_VIDEO_HEIGHT=360\\n"}, true, nullptr, 0, 360},
      {"exit 1 with sizes", {"write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n", "exit 1"}, false, kUnknownFormat,
       7, 9},
      {"blanks only", {"write   \\r\\n\\t\\n"}, false, kUnknownFormat, 7, 9},
      {"size line cut by a read border",
       {"write ID_VIDEO_HEI", "sleep 150", "write GHT=360\\nID_VIDEO_WIDTH=640\\n"}, true, nullptr, 640, 360},
  };
  for (const Case& c : cases) {
    // A failed probe leaves the sizes as they were.
    if (c.result) {
      // Starting from 0 lets a missing or unreadable size show as 0 in the table.
      TPlayFormTestAccess::SetVideoSize(Form(), 0, 0);
    } else {
      // 7 and 9 appear in no script, so finding them afterwards proves the failed probe wrote
      // neither size.
      TPlayFormTestAccess::SetVideoSize(Form(), 7, 9);
    }
    std::vector<winetest::CaughtBox> boxes;
    EXPECT_EQ(Probe(Script(c.script), boxes, c.message ? 1 : 0), c.result) << c.name;
    EXPECT_EQ(Form().VideoWidth(), c.width) << c.name;
    EXPECT_EQ(Form().VideoHeight(), c.height) << c.name;
    if (c.message) {
      // Stops the test here if the count is wrong, since boxes[0] below needs a box.
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0].kind, winetest::BoxKind::TaskDialog) << c.name;
      EXPECT_EQ(boxes[0].caption, L"Lumivo") << c.name;
      EXPECT_NE(boxes[0].text.find(c.message), std::wstring::npos) << c.name;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.name;
    }
  }
}

TEST_F(ProbeUiTest, APlayerThatIsNotThereCannotStart) {
  // The temporary folder becomes AppDir with no mplayer.exe in it, so the failure is in starting
  // the player and not in reading the file.
  UsePlayerFolder(nullptr);
  std::vector<winetest::CaughtBox> boxes;
  EXPECT_FALSE(Probe(Script({"write ID_VIDEO_WIDTH=640\\n"}), boxes, 1));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(kNotStarted), std::wstring::npos);
  EXPECT_EQ(boxes[0].text.find(kUnknownFormat), std::wstring::npos);
  EXPECT_TRUE(Form().ProbeLines().empty());
  EXPECT_EQ(Form().VideoWidth(), 0);
}

TEST_F(ProbeUiTest, InstallationCheckCases) {
  struct Case {
    const char* name;
    bool present;
    size_t size;
    // Offset of the byte to change; 0 leaves the file as built.
    size_t flipAt;
    int boxes;
  };
  // The two changed bytes show that the check reads chosen positions and not the whole block: 4395
  // may differ, while 4495, a hundred further on, may not.
  const Case cases[] = {
      {"8192 bytes with the marks", true, 8192, 0, 0},
      {"8191 bytes", true, 8191, 0, 1},
      {"byte 299 of the block differs", true, 8192, 4096 + 299, 0},
      {"a mark byte differs", true, 8192, 4495, 1},
      {"missing: one message though both tests fail", false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // The rows share one folder, so the player of the row before must go, or the missing case
    // would find it.
    DeleteFileW(temp_.File(L"mplayer.exe").c_str());
    if (c.present) {
      std::string bytes = MarkedPlayer(c.size);
      // XOR with a nonzero value is sure to change the byte, whatever it held.
      if (c.flipAt) bytes[c.flipAt] = static_cast<char>(bytes[c.flipAt] ^ 0x33);
      UsePlayerFolder(&bytes);
    } else {
      UsePlayerFolder(nullptr);
    }
    EXPECT_EQ(CheckBoxes(), c.boxes) << c.name;
  }
}

TEST_F(ProbeUiTest, ADirectoryNamedLikeThePlayerFails) {
  // The name exists but is no file, so a check for the name alone would pass here.
  CreateDirectoryW(temp_.File(L"mplayer.exe").c_str(), nullptr);
  UsePlayerFolder(nullptr);
  EXPECT_EQ(CheckBoxes(), 1);
  RemoveDirectoryW(temp_.File(L"mplayer.exe").c_str());
}

// Good, changed, good again at the same path: a result kept from the first check would fail the
// second, and one kept from the second would fail the third.
TEST_F(ProbeUiTest, EachOpenChecksThePlayerAfresh) {
  const std::string good = MarkedPlayer(8192);
  UsePlayerFolder(&good);
  EXPECT_EQ(CheckBoxes(), 0);
  std::string replaced = good;
  // Flips one bit of a mark byte; the size stays 8192, so size alone cannot reveal the change.
  replaced[4195] = static_cast<char>(replaced[4195] ^ 1);
  UsePlayerFolder(&replaced);
  EXPECT_EQ(CheckBoxes(), 1);
  UsePlayerFolder(&good);
  EXPECT_EQ(CheckBoxes(), 0);
}

}  // namespace
}  // namespace lumivo
