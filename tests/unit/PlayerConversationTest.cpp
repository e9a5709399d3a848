/*
 * Checks PlayerConversation, which matches what the player prints to the questions sent to it.
 * Asked puts a question in a queue, and Take reads a line: if the line is an answer, it takes the
 * oldest question off and may update the Report. Seeked, VolumeSet and MuteSet make matching
 * questions already in the queue stale, so their answers are counted but change no value.
 * Everything rests on this order, so the sequence of calls in each test is what is being tested.
 */
#include "PlayerConversation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lumivo {
namespace {

using Q = PlayerQuestion;

// Lines go in without their line end, the way the splitter hands them on.
void Say(PlayerConversation& talk, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) talk.Take(line);
}

TEST(PlayerConversation, AnswersTakenInRequestOrder) {
  PlayerConversation talk;
  for (Q q : {Q::kPaused, Q::kPosition, Q::kLength, Q::kVolume, Q::kMute}) talk.Asked(q);
  EXPECT_EQ(talk.Unanswered(), 5u);
  // Lines that answer nothing come in between and take no question off.
  Say(talk, {"ANS_pause=yes", "Starting playback...", "ANS_TIME_POSITION=1.7", "ID_LENGTH=55.00",
             "ANS_LENGTH=54.00", "ANS_volume=90.909088"});
  // Six lines were taken but only four start with ANS_, so of five questions the one about mute is
  // left.
  EXPECT_EQ(talk.Unanswered(), 1u);
  talk.Take("ANS_mute=yes");
  EXPECT_EQ(talk.Unanswered(), 0u);

  const PlayerReport& r = talk.Report();
  EXPECT_TRUE(r.pauseKnown && r.paused);
  EXPECT_TRUE(r.positionKnown);
  EXPECT_DOUBLE_EQ(r.position, 1.7);
  EXPECT_EQ(r.positions, 1u);
  EXPECT_TRUE(r.lengthKnown);
  EXPECT_DOUBLE_EQ(r.length, 54);  // the later of ID_LENGTH and ANS_LENGTH
  EXPECT_TRUE(r.volumeKnown);
  EXPECT_DOUBLE_EQ(r.volume, 90.909088);
  EXPECT_TRUE(r.muteKnown && r.muted);
  // No line says directly that there is sound; an answer about volume or mute is the evidence for
  // it.
  EXPECT_EQ(r.audio, AudioState::kPresent);
  // Counts the ANS_ lines only; ID_LENGTH is not among them although its value was read.
  EXPECT_EQ(r.answers, 5u);
  EXPECT_EQ(r.exit, PlayerExitReason::kNone);
  talk.Take("ID_EXIT=EOF");
  EXPECT_EQ(talk.Report().exit, PlayerExitReason::kEndOfFile);
}

// ANS_ERROR names no property: the question it answers decides what it means.
TEST(PlayerConversation, ErrorBelongsToTheQuestionItAnswers) {
  // An error to a volume or mute question means the file has no sound, while an error to another
  // question says nothing about sound. In "position failed, volume came" the error uses up the
  // position question, so the volume still counts. In "known sound then an error" the last error
  // wipes both volume and mute, although only the volume was asked. Later evidence wins both ways,
  // as "sound after an error" shows.
  const struct {
    const char* name;
    std::vector<Q> asked;
    std::vector<std::string> lines;
    AudioState audio;
    bool volumeKnown, muteKnown, positionKnown;
  } cases[] = {
      {"volume unavailable", {Q::kVolume, Q::kPosition},
       {"ANS_ERROR=PROPERTY_UNAVAILABLE", "ANS_TIME_POSITION=3.0"}, AudioState::kAbsent, false, false, true},
      {"mute unavailable", {Q::kMute}, {"ANS_ERROR=PROPERTY_UNAVAILABLE"}, AudioState::kAbsent, false, false, false},
      {"position failed, volume came", {Q::kPosition, Q::kVolume},
       {"ANS_ERROR=PROPERTY_UNAVAILABLE", "ANS_volume=50.000000"}, AudioState::kPresent, true, false, false},
      {"length failed", {Q::kLength, Q::kPaused}, {"ANS_ERROR=PROPERTY_UNAVAILABLE", "ANS_pause=no"},
       AudioState::kUnknown, false, false, false},
      {"known sound then an error", {Q::kVolume, Q::kMute, Q::kVolume},
       {"ANS_volume=50.000000", "ANS_mute=no", "ANS_ERROR=PROPERTY_UNAVAILABLE"}, AudioState::kAbsent, false, false,
       false},
      {"sound after an error", {Q::kVolume, Q::kMute}, {"ANS_ERROR=PROPERTY_UNAVAILABLE", "ANS_mute=yes"},
       AudioState::kPresent, false, true, false},
      {"nothing asked", {}, {"ANS_ERROR=PROPERTY_UNAVAILABLE"}, AudioState::kUnknown, false, false, false},
      {"more errors than questions", {Q::kPosition}, {"ANS_ERROR=ERROR", "ANS_ERROR=PROPERTY_UNAVAILABLE"},
       AudioState::kUnknown, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerConversation talk;
    for (Q q : c.asked) talk.Asked(q);
    Say(talk, c.lines);
    const PlayerReport& r = talk.Report();
    EXPECT_EQ(r.audio, c.audio);
    EXPECT_EQ(r.volumeKnown, c.volumeKnown);
    EXPECT_EQ(r.muteKnown, c.muteKnown);
    EXPECT_EQ(r.positionKnown, c.positionKnown);
    // Each line in the table starts with ANS_, so the count equals the number of lines, even for
    // errors that no question was waiting for.
    EXPECT_EQ(r.answers, c.lines.size());
    // An error with an empty queue must leave the count at 0 and not wrap it below zero.
    EXPECT_EQ(talk.Unanswered(), 0u);
  }
}

TEST(PlayerConversation, MalformedAnswerStillAnswersItsQuestion) {
  PlayerConversation talk;
  talk.Asked(Q::kVolume);
  talk.Asked(Q::kMute);
  // If the unreadable text left its question in the queue, each later answer would be matched to
  // the question before its own. A bad number is also no evidence for or against sound.
  talk.Take("ANS_volume=abc");
  EXPECT_EQ(talk.Unanswered(), 1u);
  EXPECT_FALSE(talk.Report().volumeKnown);
  EXPECT_EQ(talk.Report().audio, AudioState::kUnknown);
  // The error is the mute question's, not taken for a second volume answer.
  talk.Take("ANS_ERROR=PROPERTY_UNAVAILABLE");
  EXPECT_EQ(talk.Report().audio, AudioState::kAbsent);
  EXPECT_EQ(talk.Report().answers, 2u);
}

TEST(PlayerConversation, PositionsAskedBeforeSeekAreStale) {
  PlayerConversation talk;
  talk.Asked(Q::kPosition);
  talk.Take("ANS_TIME_POSITION=5.0");
  EXPECT_FALSE(talk.SeekPending());
  EXPECT_EQ(talk.Report().positions, 1u);

  talk.Asked(Q::kPosition);
  talk.Asked(Q::kPaused);
  talk.Seeked();
  EXPECT_TRUE(talk.SeekPending());
  // The queue now holds a position from before the seek, the pause, and a position from after it.
  // Only the last of these may end the seek.
  talk.Asked(Q::kPosition);
  talk.Take("ANS_TIME_POSITION=10.0");  // the old place
  // A seek makes positions stale but not the pause state, so this answer is used even though it
  // was asked before the seek.
  talk.Take("ANS_pause=no");
  EXPECT_TRUE(talk.SeekPending());
  EXPECT_DOUBLE_EQ(talk.Report().position, 5);
  EXPECT_EQ(talk.Report().positions, 1u);
  EXPECT_TRUE(talk.Report().pauseKnown);

  talk.Take("ANS_TIME_POSITION=60.0");
  EXPECT_FALSE(talk.SeekPending());
  EXPECT_DOUBLE_EQ(talk.Report().position, 60);
  EXPECT_EQ(talk.Report().positions, 2u);
  // The dropped 10.0 is included: answers counts replies, while positions counts only those that
  // were used.
  EXPECT_EQ(talk.Report().answers, 4u);
}

// A volume or mute set while a question about the sound is out: that
// answer is the old sound and must not undo the step just made.
TEST(PlayerConversation, SoundAnswersAskedBeforeASetAreStale) {
  PlayerConversation talk;
  talk.Asked(Q::kVolume);
  talk.Asked(Q::kMute);
  talk.Take("ANS_volume=40.000000");
  talk.Take("ANS_mute=no");
  ASSERT_TRUE(talk.Report().volumeKnown);

  talk.Asked(Q::kVolume);
  talk.Asked(Q::kMute);
  // The report shows 45 at once, without waiting for the player. The two questions sent before
  // this call become stale.
  talk.VolumeSet(45);
  EXPECT_DOUBLE_EQ(talk.Report().volume, 45);
  talk.Asked(Q::kVolume);
  talk.Take("ANS_volume=40.000000");  // asked before the set
  talk.Take("ANS_mute=no");
  EXPECT_DOUBLE_EQ(talk.Report().volume, 45);
  talk.Take("ANS_volume=45.000000");
  EXPECT_DOUBLE_EQ(talk.Report().volume, 45);

  // Mute, then a mute answer from before it, then the fresh one.
  talk.Asked(Q::kMute);
  // Only the mute question sent before this call is stale; the one asked next brings the player's
  // real state.
  talk.MuteSet(true);
  EXPECT_TRUE(talk.Report().muted);
  talk.Asked(Q::kMute);
  talk.Take("ANS_mute=no");
  EXPECT_TRUE(talk.Report().muted);
  talk.Take("ANS_mute=yes");
  EXPECT_TRUE(talk.Report().muted);

  // Setting the volume ends a mute, as the player's mixer does.
  talk.VolumeSet(30);
  EXPECT_FALSE(talk.Report().muted);
  EXPECT_EQ(talk.Unanswered(), 0u);
}

TEST(PlayerConversation, OnlyTheLatestSeekCounts) {
  PlayerConversation talk;
  talk.Seeked();
  // This question is newer than one seek but older than the next, so its 20.0 may be the place of
  // the first seek and must be dropped.
  talk.Asked(Q::kPosition);  // after the first seek, before the second
  talk.Seeked();
  talk.Asked(Q::kPosition);
  talk.Take("ANS_TIME_POSITION=20.0");
  EXPECT_FALSE(talk.Report().positionKnown);
  EXPECT_TRUE(talk.SeekPending());
  talk.Take("ANS_TIME_POSITION=40.0");
  EXPECT_DOUBLE_EQ(talk.Report().position, 40);
  EXPECT_FALSE(talk.SeekPending());
}

TEST(PlayerConversation, PositionNobodyAskedForWaitsOutASeek) {
  PlayerConversation talk;
  talk.Take("ANS_TIME_POSITION=1.0");
  EXPECT_EQ(talk.Report().positions, 1u);
  talk.Seeked();
  // With no question in the queue there is no telling whether this position is from before or
  // after the seek, so it is dropped.
  talk.Take("ANS_TIME_POSITION=2.0");
  EXPECT_EQ(talk.Report().positions, 1u);
  EXPECT_DOUBLE_EQ(talk.Report().position, 1);
  // An error to the fresh question takes no position and leaves the seek pending.
  talk.Asked(Q::kPosition);
  talk.Take("ANS_ERROR=ERROR");
  EXPECT_TRUE(talk.SeekPending());
  talk.Asked(Q::kPosition);
  talk.Take("ANS_TIME_POSITION=30.0");
  // The answer of 30.0 has ended the seek, so an unasked position is accepted again. The three
  // used are 1.0, 30.0 and 31.0.
  talk.Take("ANS_TIME_POSITION=31.0");
  EXPECT_EQ(talk.Report().positions, 3u);
  EXPECT_DOUBLE_EQ(talk.Report().position, 31);
  EXPECT_EQ(talk.Report().answers, 5u);
}

TEST(PlayerConversation, UnansweredStayBounded) {
  constexpr uint32_t kMax = PlayerConversation::kMaxUnanswered;
  PlayerConversation talk;
  for (uint32_t i = 0; i < kMax; ++i) {
    EXPECT_TRUE(talk.CanAsk());
    talk.Asked(Q::kPosition);
  }
  EXPECT_FALSE(talk.CanAsk());
  // The queue is full, so the call must change nothing. If the question were kept, the extra error
  // further down would be charged to it and audio would turn to kAbsent, which is why that error
  // is sent.
  talk.Asked(Q::kVolume);  // not written, so not remembered
  EXPECT_EQ(talk.Unanswered(), kMax);
  for (uint32_t i = 0; i < kMax; ++i) talk.Take("ANS_ERROR=ERROR");
  EXPECT_EQ(talk.Unanswered(), 0u);
  EXPECT_TRUE(talk.CanAsk());
  talk.Take("ANS_ERROR=PROPERTY_UNAVAILABLE");
  EXPECT_EQ(talk.Report().audio, AudioState::kUnknown);
  EXPECT_EQ(talk.Unanswered(), 0u);
  EXPECT_EQ(talk.Report().answers, kMax + 1);
}

// Many rounds wrap the questions around their store; each error still finds its question.
TEST(PlayerConversation, OrderHoldsAcrossManyRounds) {
  PlayerConversation talk;
  AudioState audio = AudioState::kUnknown;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    // Gives 1 to 7 position questions before the volume question, so the start of the queue shifts
    // by a different amount from round to round.
    const uint32_t waiting = 1 + round % 7;
    for (uint32_t i = 0; i < waiting; ++i) talk.Asked(Q::kPosition);
    talk.Asked(Q::kVolume);
    for (uint32_t i = 0; i < waiting; ++i) talk.Take("ANS_ERROR=ERROR");
    // The errors so far belong to position questions, so audio must still have the value of the
    // round before. One question out of step would show here.
    ASSERT_EQ(talk.Report().audio, audio);
    const bool sound = round % 3 == 1;
    talk.Take(sound ? "ANS_volume=40.0" : "ANS_ERROR=PROPERTY_UNAVAILABLE");
    audio = sound ? AudioState::kPresent : AudioState::kAbsent;
    ASSERT_EQ(talk.Report().audio, audio);
    ASSERT_EQ(talk.Unanswered(), 0u);
  }
}

TEST(PlayerConversation, ResetForgetsEverything) {
  PlayerConversation talk;
  talk.Asked(Q::kVolume);
  talk.Asked(Q::kPosition);
  Say(talk, {"ANS_volume=20.0", "ANS_TIME_POSITION=9.0", "ANS_mute=yes", "ANS_pause=yes", "ID_LENGTH=55.00",
             "ID_EXIT=QUIT"});
  // Leaves a question and a seek open on purpose, so that Reset has both to clear and not only the
  // report.
  talk.Asked(Q::kVolume);
  talk.Seeked();
  talk.Reset();

  // The reference is read again after more lines have been taken, so it has to keep showing the
  // live report, also across Reset.
  const PlayerReport& r = talk.Report();
  const PlayerReport fresh;
  EXPECT_EQ(r.pauseKnown, fresh.pauseKnown);
  EXPECT_EQ(r.positionKnown, fresh.positionKnown);
  EXPECT_EQ(r.lengthKnown, fresh.lengthKnown);
  EXPECT_EQ(r.volumeKnown, fresh.volumeKnown);
  EXPECT_EQ(r.muteKnown, fresh.muteKnown);
  EXPECT_EQ(r.audio, fresh.audio);
  EXPECT_EQ(r.exit, fresh.exit);
  EXPECT_EQ(r.answers, fresh.answers);
  EXPECT_EQ(r.positions, fresh.positions);
  EXPECT_EQ(talk.Unanswered(), 0u);
  EXPECT_FALSE(talk.SeekPending());

  // The forgotten volume question does not claim the new playback's error.
  talk.Asked(Q::kLength);
  talk.Take("ANS_ERROR=PROPERTY_UNAVAILABLE");
  EXPECT_EQ(r.audio, AudioState::kUnknown);
  // Nobody asked for this position, so it would be dropped if the seek from before Reset were
  // still pending.
  talk.Take("ANS_TIME_POSITION=0.5");
  EXPECT_TRUE(r.positionKnown);
}

}  // namespace
}  // namespace lumivo
