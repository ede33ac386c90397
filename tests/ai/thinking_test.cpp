// A computer's turn planned on a worker thread plays exactly the game it
// plays when planned inline, and a plan abandoned part-way changes nothing.
#include "shell/thinking.h"

#include <gtest/gtest.h>

#include "map/level_io.h"
#include "support/shipped_level.h"

namespace {

TEST(ThinkingTest, PlansOnAThreadAsInline) {
  const level::LevelData level = ShippedLevel(3);
  TRandom deal;
  deal.Seed(7);
  const game::Match start = game::SetUp(level, deal);
  for (ai::Strength strength : {ai::Strength::Easy, ai::Strength::Normal, ai::Strength::Hard}) {
    SCOPED_TRACE(ai::Name(strength));
    game::Match inlineMatch = start, threadMatch = start;
    ai::Opponent inlinePlayer(strength, 11), threadPlayer(strength, 11);
    TThinking thinking;
    for (int command = 0; command < 120 && !inlineMatch.Over; ++command) {
      const game::Command expected = inlinePlayer.Next(inlineMatch);
      game::Apply(inlineMatch, expected, nullptr);
      if (threadPlayer.NeedsPlan(threadMatch)) {
        // A plan started and dropped first: it must leave no trace.
        thinking.Start(threadPlayer, threadMatch);
        thinking.Abandon();
        thinking.Start(threadPlayer, threadMatch);
        ASSERT_TRUE(thinking.For(threadMatch));
        auto thought = thinking.Take(true);
        ASSERT_TRUE(thought.has_value());
        EXPECT_FALSE(thinking.Busy());
        threadPlayer.Adopt(std::move(*thought), threadMatch);
      }
      const game::Command played = threadPlayer.Next(threadMatch);
      ASSERT_EQ(played, expected) << "command " << command;
      game::Apply(threadMatch, played, nullptr);
    }
    EXPECT_TRUE(inlineMatch == threadMatch);
  }
}

}  // namespace
