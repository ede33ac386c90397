// The arrow bob, the expiry blink and the portraits, on the virtual clock.
#include <string>
#include <vector>

#include "rules/rules_fixture.h"

namespace {

using AnimationTest = RulesTest;

TEST_F(AnimationTest, ArrowBobsThroughThreeHeightsAndHoldsWhenStopped) {
  StartGame();
  Put(2, 1, TCell{1, 0, 6, 1, 5});
  Put(1, 0, TCell{1, 0, 6, 2, 5});
  Game().ArrowPhase = 8;
  Click(2, 1, "left");  // a new selection starts the bob from 0
  ASSERT_TRUE(Form().PfeilTimer.Enabled());
  EXPECT_EQ(Game().ArrowPhase, 0);
  for (int phase : {4, 8, 0, 4, 8}) {
    App().AdvanceBy(40);
    EXPECT_EQ(Game().ArrowPhase, phase);
  }
  // The turn change stops it where it is.
  Script("key 13\n");
  EXPECT_FALSE(Form().PfeilTimer.Enabled());
  App().AdvanceBy(400);
  EXPECT_EQ(Game().ArrowPhase, 8);
}

TEST_F(AnimationTest, BlinkRunsTwelveHundredMillisecondsFromTheRoundEnd) {
  StartGame();
  Put(0, 0, TCell{1, 0, 6, 1, 5});
  Put(1, 0, TCell{5, 0, 2, 2, 5});  // reaches its last round at this round end
  Game().CurrentPlayer = 2;
  App().AdvanceBy(17);  // the round end falls between the other timers' ticks
  Script("key 13\n");

  struct Step {
    int Ms;
    int Phase;
    bool First, Second;  // WarnTimer, WarnTimer2
  };
  const Step timeline[] = {
      {0, 3, true, false},     {299, 3, true, false},  {300, 2, true, false},  {599, 2, true, false},
      {600, 1, true, false},   {899, 1, true, false},  {900, 1, false, true},  {999, 1, false, true},
      {1000, 2, false, true},  {1100, 3, false, true}, {1199, 3, false, true}, {1200, 0, false, false},
      {5000, 0, false, false},
  };
  int now = 0;
  for (const Step& s : timeline) {
    SCOPED_TRACE(std::to_string(s.Ms) + " ms");
    App().AdvanceBy(tk::Millis(s.Ms - now));
    now = s.Ms;
    EXPECT_EQ(Game().WarnPhase, s.Phase);
    EXPECT_EQ(Form().WarnTimer.Enabled(), s.First);
    EXPECT_EQ(Form().WarnTimer2.Enabled(), s.Second);
  }
}

TEST_F(AnimationTest, PortraitsSwingBetweenFirstAndLastFrameOfTheirKind) {
  // Frames after 1 to 8 ticks from frame 0 going up.
  const std::vector<int> kSwing[4] = {
      {1, 2, 1, 0, 1, 2, 1, 0},  // idle: three frames
      {1, 0, 1, 0, 1, 0, 1, 0},  // active
      {1, 0, 1, 0, 1, 0, 1, 0},  // victory
      {1, 0, 1, 0, 1, 0, 1, 0},  // defeat
  };
  StartGame();
  for (uint8_t kind = 0; kind < 4; ++kind) {
    // Player 2 takes another kind, to show both move on the same tick.
    const uint8_t kind2 = uint8_t(3 - kind);
    SCOPED_TRACE("kinds " + std::to_string(kind) + " and " + std::to_string(kind2));
    Game().SnakeAnim[1] = TSnakeAnim{kind, 0, +1};
    Game().SnakeAnim[2] = TSnakeAnim{kind2, 0, +1};
    for (int tick = 0; tick < 8; ++tick) {
      App().AdvanceBy(40);
      EXPECT_EQ(Game().SnakeAnim[1].Frame, kSwing[kind][tick]) << "tick " << tick + 1;
      EXPECT_EQ(Game().SnakeAnim[2].Frame, kSwing[kind2][tick]) << "tick " << tick + 1;
    }
  }
}

TEST_F(AnimationTest, PortraitsRunFromSetUpUntilTheMenu) {
  EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
  StartGame();
  Put(0, 0, TCell{1, 0, 6, 1, 5});
  Put(1, 0, TCell{1, 0, 6, 2, 5});
  EXPECT_TRUE(Form().SchlangenTimer1.Enabled());
  // The turn change restarts both portraits from their first frame.
  App().AdvanceBy(40);
  ASSERT_EQ(Game().SnakeAnim[1].Frame, 1);
  Script("key 13\n");
  EXPECT_EQ(Game().SnakeAnim[1].Frame, 0);
  EXPECT_EQ(Game().SnakeAnim[2].Frame, 0);
  App().AdvanceBy(80);
  EXPECT_EQ(Game().SnakeAnim[1].Frame, 2);  // idle now
  EXPECT_EQ(Game().SnakeAnim[2].Frame, 0);  // active now
  Script("box yes\nkey 27\n");
  EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
}

}  // namespace
