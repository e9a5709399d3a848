#include "KeyForward.h"

#include <unistd.h>

#include "FileNameBytes.h"
#include "PlayerAnswers.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "PlayerTestSupport.h"
#include "gtest/gtest.h"

namespace lumivo {
namespace {

using test::TempDir;

constexpr uint16_t kPause = 'p';
constexpr uint16_t kRight = 0x27;
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kUnknownKey = 'Q';

// The lines of the slave protocol each key stands for, as MPlayer's own
// bindings of those keys do it.
const char* LineFor(uint16_t key) {
  switch (key) {
    case kPause: return "pause";
    case kRight: return "seek 10 0";
    case kLeft: return "seek -10 0";
  }
  return nullptr;
}

class KeyForward : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes down every line it is sent and answers each question with an
    // error, as a player does for a property it lacks.
    heard_ = dir_.File("heard");
    player_ = test::WriteScript(dir_.File("player"),
                                "while IFS= read -r line; do\n"
                                "  printf '%s\\n' \"$line\" >> '" + heard_ + "'\n"
                                "  case $line in *get_*) echo ANS_ERROR=PROPERTY_UNAVAILABLE;; esac\n"
                                "done");
  }
  void TearDown() override {
    EndPlayer();
    EXPECT_EQ(0u, WaitingKeyCount());
  }
  bool Start() {
    PlayRequest request;
    request.player = FileNameFromBytes(player_);
    request.fileName = FileNameFromBytes(test::FixturePath("flv1_320x240.flv"));
    return StartPlayer(request);
  }
  // Questions the player has not answered yet, up to the channel's bound:
  // nothing more is written until answers come.
  void FillUnanswered() {
    while (PlayerSlaveChannel.Unanswered() < PlayerChannel::kMaxUnanswered) {
      ASSERT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kPosition));
    }
  }
  std::vector<std::string> Heard() { return test::Lines(test::ReadFile(heard_)); }
  // Everything the player heard before a last question, which goes after
  // every key: a key doubled late or lost shows, not only a short count.
  std::vector<std::string> HeardUntilMarker() {
    const std::string marker(kAskMute, sizeof kAskMute - 2);
    EXPECT_TRUE(test::WaitFor([] {
      PlayerSlaveChannel.Drain();
      return PlayerSlaveChannel.Unanswered() < PlayerChannel::kMaxUnanswered;
    }));
    EXPECT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kMute));
    std::vector<std::string> heard;
    EXPECT_TRUE(test::WaitFor([&] {
      heard = Heard();
      return !heard.empty() && heard.back() == marker;
    }));
    if (!heard.empty() && heard.back() == marker) heard.pop_back();
    return heard;
  }

  TempDir dir_;
  std::string heard_, player_;
};

TEST_F(KeyForward, KeysWithoutPlayerOrOpenAreDroppedAndKeysDuringAnOpenWait) {
  SendKeyToPlayer(kPause);
  EXPECT_EQ(0u, WaitingKeyCount()) << "no player and none coming";
  EXPECT_FALSE(PlayerAwaited());

  // An open under way: its probe runs, its player is not started yet.
  AwaitPlayer();
  EXPECT_TRUE(PlayerAwaited());
  SendKeyToPlayer(kRight);
  SendKeyToPlayer(kPause);
  SendKeyToPlayer(kPause);
  EXPECT_EQ(3u, WaitingKeyCount());
  EXPECT_FALSE(DeliverWaitingKeys()) << "nobody to hand them to yet";
  ASSERT_TRUE(Start());
  EXPECT_TRUE(DeliverWaitingKeys());
  SendKeyToPlayer(kLeft);
  EXPECT_EQ(HeardUntilMarker(), (std::vector<std::string>{"seek 10 0", "pause", "pause", "seek -10 0"}));

  // An open that starts no player takes its keys along.
  EndPlayer();
  AwaitPlayer();
  SendKeyToPlayer(kPause);
  DropWaitingKeys();
  EXPECT_EQ(0u, WaitingKeyCount());
  EXPECT_FALSE(PlayerAwaited());
  SendKeyToPlayer(kPause);
  EXPECT_EQ(0u, WaitingKeyCount());
}

TEST_F(KeyForward, KeysWaitInOrderUntilThePlayerCanTakeThem) {
  ASSERT_TRUE(Start());
  FillUnanswered();
  // Repeats side by side: a key lost or doubled shows.
  const uint16_t pattern[] = {kPause, kPause, kRight, kRight, kUnknownKey, kLeft, kRight, kPause};
  const size_t patternSize = sizeof pattern / sizeof pattern[0];
  std::vector<uint16_t> pressed;
  for (size_t i = 0; pressed.size() < kMaxWaitingKeys + 5; ++i) pressed.push_back(pattern[i % patternSize]);
  for (uint16_t key : pressed) SendKeyToPlayer(key);
  EXPECT_EQ(kMaxWaitingKeys, WaitingKeyCount());
  EXPECT_FALSE(DeliverWaitingKeys());

  // The answers make room; then every waiting key goes, once.
  ASSERT_TRUE(test::WaitFor([] {
    PlayerSlaveChannel.Drain();
    return DeliverWaitingKeys();
  }));
  EXPECT_EQ(0u, WaitingKeyCount());
  // A seek by key, like one by the bar, makes earlier positions stale.
  EXPECT_TRUE(PlayerSlaveChannel.SeekPending());

  const std::string asked(kAskPosition, sizeof kAskPosition - 2);
  std::vector<std::string> expected(PlayerChannel::kMaxUnanswered, asked);
  for (size_t i = 0; i < kMaxWaitingKeys; ++i) {
    if (LineFor(pressed[i])) expected.push_back(LineFor(pressed[i]));
  }
  EXPECT_EQ(expected, HeardUntilMarker());
}

// Twenty a second, as a user taps: every key once, in order, repeats included.
TEST_F(KeyForward, AFastBurstReachesThePlayerOnceEachInOrder) {
  ASSERT_TRUE(Start());
  const uint16_t burst[] = {kPause, kPause, kRight, kRight, kRight, kPause, kLeft, kLeft,
                            kPause, kRight, kPause, kPause, kLeft, kRight, kPause};
  std::vector<std::string> expected;
  for (uint16_t key : burst) {
    SendKeyToPlayer(key);
    expected.push_back(LineFor(key));
    // The pace of the presses, not a wait for anything.
    usleep(50 * 1000);
    PlayerSlaveChannel.Drain();
    DeliverWaitingKeys();
  }
  ASSERT_TRUE(test::WaitFor([] {
    PlayerSlaveChannel.Drain();
    return DeliverWaitingKeys();
  }));
  EXPECT_EQ(expected, HeardUntilMarker());
}

TEST_F(KeyForward, EndedPlaybackTakesItsWaitingKeys) {
  ASSERT_TRUE(Start());
  FillUnanswered();
  SendKeyToPlayer(kPause);
  SendKeyToPlayer(kRight);
  EXPECT_EQ(2u, WaitingKeyCount());
  EndPlayer();
  EXPECT_EQ(0u, WaitingKeyCount());
}

}  // namespace
}  // namespace lumivo
