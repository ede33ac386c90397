// Which sound effect each action plays, as the script driver's `sounds` lists
// them (the headless backend plays nothing but logs every effect).
#include "shell/sound_effects.h"

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "input/play_fixture.h"

namespace {

// Checks sound effects at two levels. The fixture test plays one short hot-seat match through
// clicks and script keys, and compares the effects logged after each action with an expected list.
// The two plain tests call the sfx functions directly: one for the effect a finished game gives,
// one for the channel and sound file behind each effect. In the fixture test the steps share one
// board, so each depends on those before it.
class SoundsTest : public PlayTest {
 protected:
  // Clears the output first, so the returned text holds just the reply to this query and can be
  // compared whole with Line.
  std::string Heard() {
    ClearOutput();
    Script("sounds\n");
    return Output();
  }
};

// Builds the exact reply the driver should print: select and exchange give {"sounds": ["select",
// "exchange"]} plus a newline, and no names give an empty pair of brackets.
std::string Line(std::vector<std::string> names) {
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
  return "{\"sounds\": [" + list + "]}\n";
}

TEST_F(SoundsTest, EachActionPlaysItsEffect) {
  StartGame(4, 3);
  // Player 1 at (0,0) and (0,1), player 2 at (1,0); the rest neutral. One element, so numbers decide.
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) {
      Put(x, y, 0, 0, 1);
      At(x, y).Life = 9;
    }
  }
  Put(0, 0, 1, 0, 9);
  Put(0, 1, 1, 0, 9);
  Put(1, 0, 2, 0, 1);
  At(2, 2).Life = 1;  // player 1's, vanishing at the round end
  Put(2, 2, 1, 0, 1);
  At(3, 2).Life = 2;  // player 1's, down to its last round
  Put(3, 2, 1, 0, 1);
  // Drops whatever setting up the game played, so the first step is compared with its own effects
  // alone.
  Heard();

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> heard;
  };
  // Order matters: the first Enter passes the turn to player 2, whose pick-up uses the regrouping
  // that the later right click is refused for, and the second Enter ends the round.
  const std::vector<Step> steps{
      {"a foreign tile with nothing selected", [&] { Click(1, 1); }, {"refused"}},
      {"selecting", [&] { Click(0, 1); }, {"select"}},
      {"a tile out of reach", [&] { Click(3, 0); }, {"refused"}},
      {"taking a neutral tile", [&] { Click(1, 1); }, {"attack_won"}},
      {"an exchange", [&] { Click(0, 0), Click(0, 1); }, {"select", "exchange"}},
      {"the hot-seat turn change", [&] { Script("key 13\n"); }, {"turn"}},
      {"picking up and setting down",
       [&] { Click(1, 0, "right"), Click(1, 0, "right"); },
       {"pick_up", "set_down"}},
      {"a held attack", [&] { Click(1, 0), Click(0, 0); }, {"select", "attack_held"}},
      {"a pick-up once the regrouping is used", [&] { Click(1, 0, "right"); }, {"refused"}},
      {"the round end", [&] { Script("key 13\n"); }, {"vanish", "warning", "growth", "turn"}},
      {"taking the opponent's last tile", [&] { Click(0, 0), Click(1, 0); }, {"select", "tile_taken"}},
      {"winning", [&] { Script("box ok\nkey 13\n"); }, {"victory"}},
      {"the options screen", [&] { Script("key " + std::to_string(options::kKeyO) + "\n"); }, {"button"}},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Heard(), Line(s.heard)) << s.what;
  }
  EXPECT_EQ(Heard(), Line({})) << "each call lists only what was played since the last";
}

TEST(SoundEffects, TheEndOfAGameIsAVictoryForAPersonWhoWins) {
  struct Case {
    uint8_t winner;
    std::array<bool, 3> people;
    sfx::Effect heard;
  };
  const Case cases[] = {
      {1, {false, true, true}, sfx::Effect::Victory},    // hot seat: someone won
      {2, {false, true, false}, sfx::Effect::Defeat},    // the computer beat the person
      {1, {false, true, false}, sfx::Effect::Victory},   // the person beat the computer
      {0, {false, true, true}, sfx::Effect::Defeat},     // nobody wins
      {2, {false, false, false}, sfx::Effect::Victory},  // computers alone
  };
  for (const Case& c : cases) {
    // The turn change comes along with the game over, yet exactly one effect is expected, so the
    // result must replace the turn sound.
    game::Events events{{game::EventKind::TurnChanged, {}, {}, 1},
                        {game::EventKind::GameOver, {}, {}, c.winner}};
    const auto heard = sfx::ForCommand(game::Match{}, game::Command::EndTurn(), events, c.people);
    EXPECT_EQ(heard, std::vector<sfx::Effect>{c.heard}) << int(c.winner);
  }
}

TEST(SoundEffects, EveryEffectHasAFileAndAChannel) {
  // Running up to kCount brings a newly added effect under both checks without an edit here.
  for (size_t i = 0; i < size_t(sfx::Effect::kCount); ++i) {
    const auto e = sfx::Effect(i);
    EXPECT_LT(sfx::Channel(e), sfx::kChannels) << sfx::Name(e);
    // Passes when the file can be opened; its contents are not examined.
    EXPECT_TRUE(
        std::ifstream(std::string(KESSARINE_GAME_DIR) + "/" + sfx::kFolder + "/" + sfx::Name(e) + ".wav")
            .good())
        << sfx::Name(e);
  }
}

}  // namespace
