/*
 * Checks the small script language that can take the place of a media file. IsScript looks only at
 * the first line, Unescape turns backslash escapes into bytes, and ParseScript builds a Script
 * from the lines after the header. That Script has two parts: an ordered list of steps, and a play
 * plan whose fields are set by the play lines. ScriptedVideoSize afterwards reads a size back out
 * of the parsed steps. A failed parse reports the line number and must leave the Script it was
 * given unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "Script.h"

namespace {

using standin::ParseScript;
using standin::Script;
using standin::StepKind;

// The header must fill its line. A CR before the LF and a missing line end are both accepted, but
// one more letter, or a space on either side, is not.
TEST(ScriptHeader, OnlyTheExactFirstLineMarksAScript) {
  EXPECT_TRUE(standin::IsScript("#lumivo-standin-script"));
  EXPECT_TRUE(standin::IsScript("#lumivo-standin-script\nwrite x\n"));
  EXPECT_TRUE(standin::IsScript("#lumivo-standin-script\r\nwrite x\r\n"));
  EXPECT_FALSE(standin::IsScript("#lumivo-standin-scripts\n"));
  EXPECT_FALSE(standin::IsScript(" #lumivo-standin-script\n"));
  EXPECT_FALSE(standin::IsScript("#lumivo-standin-script \n"));
  EXPECT_FALSE(standin::IsScript("FLV\x01"));
  EXPECT_FALSE(standin::IsScript(""));
}

TEST(ScriptEscapes, GiveTheirBytes) {
  const struct {
    const char* text;
    // This is a std::string and not a char pointer because the result can hold a zero byte, which
    // would end a C string: x, 0, y has to compare as three bytes.
    std::string bytes;
  } good[] = {
      {"plain text ", "plain text "},
      {"a\\nb\\rc\\td", "a\nb\rc\td"},
      {"x\\0y", std::string("x\0y", 3)},
      {"\\\\n", "\\n"},
      {"\\x41\\xff\\x0A", "A\xff\n"},
      {"", ""},
  };
  for (const auto& c : good) {
    std::string bytes;
    EXPECT_TRUE(standin::Unescape(c.text, bytes)) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
  // A backslash needs a known letter after it, and x needs two hex digits. Text that ends too
  // early fails just as a wrong character does.
  for (const char* bad : {"\\", "end\\", "\\q", "\\x4", "\\x4g", "\\xg1"}) {
    std::string bytes;
    EXPECT_FALSE(standin::Unescape(bad, bytes)) << bad;
  }
}

TEST(ScriptParse, StepsInOrderWithTextKeptExactly) {
  // A single backslash here is a real byte of the script, a doubled one is an escape for the
  // parser. So the CRLF that ends each script line is not part of the step, while the escaped one
  // in the second write becomes two bytes of it.
  const std::string text =
      "#lumivo-standin-script\r\n"
      "# a comment\r\n"
      "\r\n"
      "write ID_VIDEO_WIDTH=640 \r\n"
      "write   two spaces\\r\\n\r\n"
      "write\r\n"
      "  stderr oops\\x00tail\r\n"
      "repeat 3 ab\\n\r\n"
      "sleep 250\r\n"
      "exit -1\r\n"
      "write never reached\r\n";
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript(text, script, error)) << error;
  // The comment and the blank line give no step. The write after exit still does, since parsing
  // does not stop at an exit.
  ASSERT_EQ(script.steps.size(), 8u);
  EXPECT_EQ(script.steps[0].kind, StepKind::kWrite);
  EXPECT_EQ(script.steps[0].bytes, "ID_VIDEO_WIDTH=640 ") << "trailing space is text";
  EXPECT_EQ(script.steps[1].bytes, "  two spaces\r\n") << "one space separates, the rest is text";
  EXPECT_EQ(script.steps[2].kind, StepKind::kWrite);
  EXPECT_EQ(script.steps[2].bytes, "") << "an empty write is one zero-byte write";
  EXPECT_EQ(script.steps[3].kind, StepKind::kStderr);
  // The length 9 is given because of the zero byte in the middle: 4 + 1 + 4.
  EXPECT_EQ(script.steps[3].bytes, std::string("oops\0tail", 9));
  EXPECT_EQ(script.steps[4].kind, StepKind::kRepeat);
  EXPECT_EQ(script.steps[4].count, 3u);
  EXPECT_EQ(script.steps[4].bytes, "ab\n");
  EXPECT_EQ(script.steps[5].kind, StepKind::kSleep);
  EXPECT_EQ(script.steps[5].count, 250u);
  EXPECT_EQ(script.steps[6].kind, StepKind::kExit);
  // The exit code is unsigned, so -1 is kept as the 32-bit value with all bits set.
  EXPECT_EQ(script.steps[6].code, 0xFFFFFFFFu);
  EXPECT_FALSE(script.play.crash);
  EXPECT_FALSE(script.play.noWindow);
}

TEST(ScriptParse, PlayLinesCombineAndAreNoSteps) {
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("#lumivo-standin-script\nplay windowdelay 1500\nplay destroywindow 0x10\nexit 259\n",
                          script, error))
      << error;
  EXPECT_EQ(script.play.windowDelayMs, 1500u);
  EXPECT_TRUE(script.play.destroyWindow);
  // Numbers may be written in hex: 0x10 is 16.
  EXPECT_EQ(script.play.destroyAfterMs, 16u);
  ASSERT_EQ(script.steps.size(), 1u);
  EXPECT_EQ(script.steps[0].code, 259u);

  // The same Script is filled again on purpose. Its exit step from the first parse must be gone,
  // so a successful parse replaces the steps instead of adding to them.
  ASSERT_TRUE(ParseScript("#lumivo-standin-script\nplay crash\nplay nowindow\n", script, error)) << error;
  EXPECT_TRUE(script.play.crash);
  EXPECT_TRUE(script.play.noWindow);
  EXPECT_TRUE(script.steps.empty());

  ASSERT_TRUE(ParseScript("#lumivo-standin-script\nplay ownwindow\nplay replacewindow 700\nplay stoppumping 900\n",
                          script, error))
      << error;
  EXPECT_TRUE(script.play.ownWindow);
  EXPECT_TRUE(script.play.replaceWindow);
  EXPECT_EQ(script.play.replaceAfterMs, 700u);
  EXPECT_TRUE(script.play.stopPumping);
  EXPECT_EQ(script.play.stopPumpingAfterMs, 900u);
}

TEST(ScriptParse, PlayLinesOfTimingEndingsAndFloods) {
  using standin::PlayPlan;
  const struct {
    const char* line;
    // The lambdas capture nothing and so convert to a plain function pointer, which lets each row
    // test different fields. The stall rows show why a flag stands beside the time: a stall at 0
    // ms is still a stall, so 0 cannot mean that there is none.
    bool (*holds)(const PlayPlan&);
  } cases[] = {
      {"play stall 2500", [](const PlayPlan& p) { return p.stall && p.stallMs == 2500; }},
      {"play stall 0", [](const PlayPlan& p) { return p.stall && p.stallMs == 0; }},
      {"play length 90000", [](const PlayPlan& p) { return p.lengthMs == 90000; }},
      {"play length 0", [](const PlayPlan& p) { return p.lengthMs == 0; }},
      {"play crashafter 700", [](const PlayPlan& p) { return p.crashAfter && p.crashAfterMs == 700 && !p.crash; }},
      {"play flood 10485760", [](const PlayPlan& p) { return p.floodBytes == 10485760 && p.longLineBytes == 0; }},
      {"play longline 0x100000", [](const PlayPlan& p) { return p.longLineBytes == 1048576 && p.floodBytes == 0; }},
      {"play noaudio", [](const PlayPlan& p) { return p.noAudio && p.volume == 100; }},
      {"play volume 40", [](const PlayPlan& p) { return p.volume == 40 && !p.noAudio; }},
      {"play volume 0", [](const PlayPlan& p) { return p.volume == 0; }},
      {"play unknownlength", [](const PlayPlan& p) { return p.unknownLength && p.lengthMs == 3600000; }},
  };
  for (const auto& c : cases) {
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(std::string("#lumivo-standin-script\n") + c.line + "\n", script, error)) << error;
    EXPECT_TRUE(c.holds(script.play)) << c.line;
    EXPECT_TRUE(script.steps.empty()) << c.line;
  }
  // Without them: no stall, no crash, no flood, and an hour-long clip with sound at 100.
  Script plain;
  // A plain script pins the defaults, which the rows above rely on when they check that one play
  // line leaves other fields alone.
  std::string error;
  ASSERT_TRUE(ParseScript("#lumivo-standin-script\nwrite x\n", plain, error)) << error;
  EXPECT_FALSE(plain.play.stall);
  EXPECT_FALSE(plain.play.crashAfter);
  EXPECT_EQ(plain.play.lengthMs, 3600000u);
  EXPECT_EQ(plain.play.floodBytes + plain.play.longLineBytes, 0u);
  EXPECT_FALSE(plain.play.noAudio);
  EXPECT_EQ(plain.play.volume, 100u);
  EXPECT_FALSE(plain.play.unknownLength);
}

TEST(ScriptVideoSize, TakenFromTheWrittenIdentifyLines) {
  const struct {
    // Two kinds of line end meet in these texts: the escaped one ends an identify line inside the
    // written bytes, the real one ends the script line. Width and height may come from different
    // write steps and in either order, and the first width wins, so 321 is kept over 99. Text from
    // stderr, from repeat or after an exit does not count.
    const char* body;
    bool found;
    int32_t width, height;
  } cases[] = {
      {"write ID_VIDEO_WIDTH=640\\r\\nID_VIDEO_HEIGHT=360\\r\\n\n", true, 640, 360},
      {"write ID_VIDEO_HEIGHT=240\\n\nstderr ID_VIDEO_WIDTH=9\nwrite ID_VIDEO_WIDTH=320\\n\n", true, 320, 240},
      {"write ID_VIDEO_WIDTH=321\\nID_VIDEO_WIDTH=99\\nID_VIDEO_HEIGHT=179\\n\n", true, 321, 179},
      {"write ID_VIDEO_WIDTH=640\\n\n", false, 0, 0},
      {"write ID_VIDEO_WIDTH=0\\nID_VIDEO_HEIGHT=240\\n\n", false, 0, 0},
      {"write ID_VIDEO_WIDTH=640\\n\nexit 0\nwrite ID_VIDEO_HEIGHT=480\\n\n", false, 0, 0},
      {"repeat 2 ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=480\\n\n", false, 0, 0},
  };
  for (const auto& c : cases) {
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(std::string("#lumivo-standin-script\n") + c.body, script, error)) << error;
    int32_t width = 0, height = 0;
    EXPECT_EQ(standin::ScriptedVideoSize(script, width, height), c.found) << c.body;
    // When only one of the two is found, neither is stored: a lone width of 640 must leave both at
    // 0.
    EXPECT_EQ(width, c.width) << c.body;
    EXPECT_EQ(height, c.height) << c.body;
  }
}

TEST(ScriptParse, BadLineFailsTheWholeScriptAndIsNamed) {
  const struct {
    const char* body;
    const char* line;
  } cases[] = {
      {"write ok\nwirte typo\n", "line 3"},
      {"write bad \\q escape\n", "line 2"},
      {"repeat many x\n", "line 2"},
      {"sleep\n", "line 2"},
      {"sleep 99999999999\n", "line 2"},
      {"exit 1x\n", "line 2"},
      {"write\nplay dance\n", "line 3"},
      {"play windowdelay\n", "line 2"},
      {"play crash now\n", "line 2"},
      {"play ownwindow 5\n", "line 2"},
      {"play stoppumping\n", "line 2"},
      {"play stall\n", "line 2"},
      {"play stall -5\n", "line 2"},
      {"play length 1.5\n", "line 2"},
      {"play crashafter\n", "line 2"},
      {"play flood many\n", "line 2"},
      {"play longline 99999999999999\n", "line 2"},
      {"play noaudio please\n", "line 2"},
      {"play unknownlength 0\n", "line 2"},
      {"play volume\n", "line 2"},
      {"play volume 101\n", "line 2"},
      {"play volume -3\n", "line 2"},
      {"play volume 50.5\n", "line 2"},
  };
  for (const auto& c : cases) {
    Script script;
    // The 7 is a marker: it shows whether a failed parse has written to the caller's Script, even
    // where a good line came before the bad one.
    script.play.windowDelayMs = 7;
    std::string error;
    // Numbers must fit and be complete. 99999999999 does not fit a sleep, 1x has a tail, and a
    // volume has to be a whole number from 0 to 100. Words that take no number, such as crash or
    // noaudio, fail when anything follows them.
    EXPECT_FALSE(ParseScript(std::string("#lumivo-standin-script\n") + c.body, script, error)) << c.body;
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
    EXPECT_EQ(script.play.windowDelayMs, 7u) << "a failed parse leaves the script alone";
  }
  Script script;
  std::string error;
  EXPECT_FALSE(ParseScript("write x\n", script, error)) << "no header";
}

}  // namespace
