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

  TempDir dir_;
  std::string heard_, player_;
};

TEST_F(KeyForward, KeysWithoutPlayerAreDropped) {
  SendKeyToPlayer(kPause);
  EXPECT_EQ(0u, WaitingKeyCount());
  EXPECT_TRUE(DeliverWaitingKeys());
}

TEST_F(KeyForward, KeysWaitInOrderUntilThePlayerCanTakeThem) {
  ASSERT_TRUE(Start());
  FillUnanswered();
  const uint16_t pattern[] = {kPause, kRight, kUnknownKey, kLeft, kRight};
  std::vector<uint16_t> pressed;
  for (size_t i = 0; pressed.size() < kMaxWaitingKeys + 5; ++i) pressed.push_back(pattern[i % 5]);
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
  ASSERT_TRUE(test::WaitFor([&] { return Heard().size() >= expected.size(); }));
  EXPECT_EQ(expected, Heard());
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
