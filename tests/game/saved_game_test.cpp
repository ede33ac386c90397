// Saved games in the core: what is written reads back as the same game, and
// every damaged shape is refused without touching what the caller holds.
#include "game/saved_game.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::LoadError;

level::LevelData SmallLevel() {
  level::LevelData l;
  l.MaxX = 5;
  l.MaxY = 4;
  // 6 x 5 cells need 30 bytes. Indices 3, 10, 17 and 24 become holes; both start cells stay land,
  // index 0 with terrain 1 and index 29 with 1 + 29 % 9 = 3.
  for (int i = 0; i < 30; ++i) l.Terrain.push_back(uint8_t(i % 7 == 3 ? 0 : 1 + i % 9));
  l.Start1X = 0;
  l.Start1Y = 0;
  l.Start2X = 5;
  l.Start2Y = 4;
  return l;
}

// A game of random legal commands through the core, recorded as the window records it.
game::SavedGame RandomGame(uint32_t seed, int commands, game::Match& current) {
  game::SavedGame g;
  g.LevelName = "small.gjl";
  g.LevelBytes = level::EncodeLevel(SmallLevel());
  TRandom deal;
  deal.Seed(seed);
  deal.R(5);  // a generator already in use
  // Taken before SetUp deals, so Seed and Draws name the state the board is dealt from; read
  // afterwards, Draws would count the deal as well.
  g.Seed = deal.SeedValue();
  g.Draws = deal.Draws();
  current = game::SetUp(SmallLevel(), deal);
  g.Record.Reset(current);
  TRandom choose;
  choose.Seed(seed + 1000);
  std::vector<game::Command> legal;
  for (int i = 0; i < commands && !current.Over; ++i) {
    game::LegalCommands(current, legal);
    const game::Command c = legal[choose.R(uint32_t(legal.size()))];
    // Apply changes current in place, and Record needs the position the command was played from.
    const game::Match before = current;
    game::Apply(current, c, nullptr);
    g.Record.Record(before, c);
  }
  return g;
}

TEST(SavedGameFormat, WhatIsWrittenReadsBackAsTheSameGameWithItsUndoSteps) {
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    game::Match current;
    game::SavedGame g = RandomGame(seed, int(seed * 7), current);
    const std::string text = game::WriteSavedGame(g);

    game::SavedGame read;
    game::Match loaded;
    ASSERT_EQ(game::ReadSavedGame(text, read, loaded), LoadError::None);
    EXPECT_EQ(loaded, current);
    EXPECT_EQ(read.Record.SetUp(), g.Record.SetUp());
    EXPECT_EQ(read.Record.Commands(), g.Record.Commands());
    EXPECT_EQ(read.LevelName, "small.gjl");
    EXPECT_EQ(read.LevelBytes, g.LevelBytes);
    EXPECT_EQ(game::WriteSavedGame(read), text);
    // The turn in progress can be taken back step by step just as before saving.
    while (g.Record.CanUndo()) {
      // Must hold before Undo() is dereferenced. It also shows that read has no fewer steps than
      // g; the check after the loop shows that it has no more.
      ASSERT_TRUE(read.Record.CanUndo());
      EXPECT_EQ(*read.Record.Undo(), *g.Record.Undo());
    }
    EXPECT_FALSE(read.Record.CanUndo());
  }
}

TEST(SavedGameFormat, DamagedFilesAreRefusedAndChangeNothing) {
  game::Match current;
  const game::SavedGame g = RandomGame(3, 40, current);
  ASSERT_GE(g.Record.Commands().size(), 10u);
  const std::string good = game::WriteSavedGame(g);
  const size_t firstEnd = good.find('\n') + 1;
  const std::string head = good.substr(0, firstEnd);

  // Changes the first match only, in a copy of the text. A pattern that is not found fails the
  // test and returns the text as it was, since replacing at npos would throw.
  auto replace = [&](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // A level whose first terrain byte is another valid terrain.
  std::vector<uint8_t> flipped = g.LevelBytes;
  // v % 9 + 1 takes 1 to 2 and 9 to 1, so the byte differs but stays a terrain. The level still
  // decodes, and the mismatch shows as BadBoard.
  flipped[level::kHeaderSize] = uint8_t(flipped[level::kHeaderSize] % 9 + 1);
  // A command the rules refuse there: player 1's first command attacking far away.
  const std::string firstCommand = good.substr(firstEnd, good.find('\n', firstEnd) - firstEnd);

  // Rows that add a single command to head keep a valid first line, so the refusal comes from that
  // command. The wrong player's row uses end turn, legal in any unfinished game, which leaves the
  // player number as the fault.
  const struct {
    const char* what;
    std::string text;
    LoadError expected;
  } cases[] = {
      {"empty", "", LoadError::NotJson},
      {"not JSON at all", "hello\n", LoadError::NotJson},
      {"cut inside a line", good.substr(0, good.size() - 5), LoadError::NotJson},
      {"cut inside the first line", good.substr(0, firstEnd / 2), LoadError::NotJson},
      {"another format", replace(good, game::kSavedGameFormat, "something-else"), LoadError::NotASavedGame},
      {"a JSON list", "[1, 2]\n", LoadError::NotASavedGame},
      {"a later version", replace(good, "\"version\":1", "\"version\":2"), LoadError::BadVersion},
      {"level byte flipped", replace(good, game::EncodeBase64(g.LevelBytes), game::EncodeBase64(flipped)),
       LoadError::BadBoard},
      {"level not base64", replace(good, game::EncodeBase64(g.LevelBytes), "!!!!"), LoadError::BadLevel},
      {"board edited", replace(good, "[1,", "[1,2,6,0,250],[1,"), LoadError::BadBoard},
      {"units dealt changed", replace(good, ",1,10]", ",1,11]"), LoadError::BadBoard},
      {"a command made illegal", head + "{\"player\":1,\"command\":\"attack\",\"from\":[0,0],\"to\":[5,4]}\n",
       LoadError::Illegal},
      {"a command by the wrong player", head + "{\"player\":2,\"command\":\"end turn\"}\n",
       LoadError::WrongPlayer},
      {"an unknown command", head + "{\"player\":1,\"command\":\"fly\"}\n", LoadError::BadCommand},
      {"a cell out of range", head + "{\"player\":1,\"command\":\"drop\",\"cell\":[0,70000]}\n",
       LoadError::BadCommand},
      {"a huge line",
       head + "{\"player\":1,\"command\":\"end turn\",\"x\":\"" + std::string(5000, 'a') + "\"}\n",
       LoadError::BadCommand},
      {"a blank line", head + "\n" + good.substr(firstEnd), LoadError::NotJson},
      {"too large", std::string(game::kMaxSavedGameBytes + 1, ' '), LoadError::TooLarge},
  };
  ASSERT_NE(firstCommand.find("\"player\":1"), std::string::npos);
  for (const auto& c : cases) {
    game::SavedGame out;
    // The marker differs from the small.gjl in the texts, so a partial load into out would show,
    // as Round 77 does for held.
    out.LevelName = "untouched";
    game::Match held;
    held.Round = 77;
    EXPECT_EQ(game::ReadSavedGame(c.text, out, held), c.expected) << c.what;
    EXPECT_EQ(out.LevelName, "untouched") << c.what;
    EXPECT_EQ(held.Round, 77) << c.what;
  }
}

TEST(SavedGameFormat, Base64RoundTripsAndRefusesDamage) {
  for (size_t n = 0; n < 7; ++n) {
    std::vector<uint8_t> bytes;
    // Lengths 0 to 6 cover each remainder of 3, so zero, one and two padding signs occur. The
    // values fall from 250 to 65 at i = 5 without wrapping.
    for (size_t i = 0; i < n; ++i) bytes.push_back(uint8_t(250 - 37 * i));
    std::vector<uint8_t> back;
    ASSERT_TRUE(game::DecodeBase64(game::EncodeBase64(bytes), back));
    EXPECT_EQ(back, bytes);
  }
  // A fixed pair pins the standard alphabet; the round trip alone would also pass with another one
  // used both ways.
  EXPECT_EQ(game::EncodeBase64({'M', 'a', 'n'}), "TWFu");
  std::vector<uint8_t> out;
  // In turn: a length not divisible by 4, a letter after padding, padding too early, padding that
  // opens a group, and a sign outside the alphabet.
  for (const char* bad : {"TWF", "TW=u", "T=Fu", "TWFu=AAA", "TW*u"})
    EXPECT_FALSE(game::DecodeBase64(bad, out)) << bad;
}

}  // namespace
