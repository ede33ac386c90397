/*
 * Grades a recorded game turn by turn and condenses the result. ReviewGame cuts the record at each
 * EndTurn and hands ReviewTurn the match as the turn began; ReviewTurn has the AI judge the played
 * turn against its own best one. Summarise and DecidingTurn work on the finished list, and the
 * JSON functions write it out.
 */
#include "review/review.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/opponent.h"
#include "game/saved_game.h"
#include "i18n/tr.h"

namespace review {

// Names are marked for translation but returned untranslated: the screen passes them through Tr,
// the JSON uses them as they are.
const char* Name(Grade g) {
  switch (g) {
    case Grade::Best:
      return N_("best");
    case Grade::Good:
      return N_("good");
    case Grade::Inaccuracy:
      return N_("inaccuracy");
    case Grade::Mistake:
      return N_("mistake");
    case Grade::Blunder:
      return N_("blunder");
  }
  return N_("best");
}

// Tested from the worst down, so the thresholds must descend from Blunder to Inaccuracy. A loss
// equal to a threshold gets the worse grade.
Grade GradeOf(double loss, const Thresholds& t) {
  if (loss >= t.Blunder) return Grade::Blunder;
  if (loss >= t.Mistake) return Grade::Mistake;
  if (loss >= t.Inaccuracy) return Grade::Inaccuracy;
  // Values are sums of doubles: a hair of loss is still Hard's own turn.
  return loss > 1e-6 ? Grade::Good : Grade::Best;
}

TurnReview ReviewTurn(const game::Match& start, const std::vector<game::Command>& played, ai::Stop stop) {
  TurnReview r;
  r.Round = start.Round;
  r.Player = start.Player;
  r.Played = played;
  game::Match after = start;
  for (const game::Command& c : played) game::Apply(after, c, nullptr);
  // Ties between Hard's equal turns are broken the same way for every review.
  TRandom random;
  // Gives each turn its own seed: round 7 yields 15 for player 1 and 16 for player 2, and round 8
  // goes on with 17.
  random.Seed(uint32_t(start.Round) * 2u + start.Player);
  const ai::Judgement j = ai::JudgeTurn(start, after, random, stop);
  r.Best = j.Best;
  r.Value = j.Value;
  r.BestValue = j.BestValue;
  // The played turn can be valued above the best one found; that counts as no loss, not a negative
  // one.
  r.Loss = std::max(0.0, j.BestValue - j.Value);
  r.Graded = GradeOf(r.Loss);
  return r;
}

// Returns the turns finished so far when stopped. Commands after the last EndTurn form no complete
// turn and get no entry.
std::vector<TurnReview> ReviewGame(const game::History& record, ai::Stop stop) {
  std::vector<TurnReview> out;
  const std::vector<game::Played>& commands = record.Commands();
  game::Match start = record.SetUp();
  game::Match m = start;
  std::vector<game::Command> turn;
  size_t first = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (stop && stop->load(std::memory_order_relaxed)) break;
    turn.push_back(commands[i].Move);
    game::Apply(m, commands[i].Move, nullptr);
    if (commands[i].Move.Kind != game::CommandKind::EndTurn) continue;
    // `start` must still be the match before the turn here, although `m` has already moved past
    // it, because ReviewTurn plays the commands again itself.
    TurnReview r = ReviewTurn(start, turn, stop);
    if (stop && stop->load(std::memory_order_relaxed)) break;  // that turn's search was cut short
    r.First = first;
    r.End = i + 1;
    out.push_back(std::move(r));
    turn.clear();
    first = i + 1;
    start = m;
  }
  return out;
}

// `out` needs three slots, indexed by player number. Four turns with losses 0, 1, 1 and 10, three
// of them graded Best or Good, give a mean loss of 3 and an accuracy of 75.
void Summarise(const std::vector<TurnReview>& turns, PlayerSummary out[3]) {
  double loss[3] = {0, 0, 0};
  int close[3] = {0, 0, 0};
  for (int p = 0; p < 3; ++p) out[p] = PlayerSummary{};
  for (const TurnReview& t : turns) {
    PlayerSummary& s = out[t.Player % 3];
    ++s.Turns;
    s.Inaccuracies += t.Graded == Grade::Inaccuracy;
    s.Mistakes += t.Graded == Grade::Mistake;
    s.Blunders += t.Graded == Grade::Blunder;
    loss[t.Player % 3] += t.Loss;
    close[t.Player % 3] += t.Graded <= Grade::Good;
  }
  for (int p = 1; p < 3; ++p) {
    // A player without turns keeps the default figures, which avoids a division by zero.
    if (out[p].Turns == 0) continue;
    out[p].MeanLoss = loss[p] / out[p].Turns;
    out[p].Accuracy = 100.0 * close[p] / out[p].Turns;
  }
}

// Finds the turn that swung the advantage most towards the winner, within the final stretch where
// the winner led. For winner 1 and advantages -5, 3, 10, 12 the stretch starts at index 1; the
// gains are 8, 7 and 2, so index 1 is returned. Without a winner or turns there is no answer.
std::optional<size_t> DecidingTurn(const std::vector<TurnReview>& turns, uint8_t winner) {
  if ((winner != 1 && winner != 2) || turns.empty()) return std::nullopt;
  // Advantage is counted from player 1's side, so the sign flips for player 2.
  const double side = winner == 1 ? 1 : -1;
  // From the end back: the stretch where the winner stayed ahead.
  size_t from = turns.size();
  while (from > 0 && side * turns[from - 1].Advantage() > 0) --from;
  if (from == turns.size()) from = 0;  // never ahead at the end: look at the whole game
  size_t best = from;
  // Low enough that the first turn looked at becomes the candidate even when its gain is negative.
  double swing = -1e300;
  for (size_t i = from; i < turns.size(); ++i) {
    // The first turn is measured from an even position.
    const double before = i ? turns[i - 1].Advantage() : 0;
    const double gain = side * (turns[i].Advantage() - before);
    // Strictly greater, so the earliest of equal swings wins.
    if (gain > swing) {
      swing = gain;
      best = i;
    }
  }
  return best;
}

namespace {

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The encoded commands go in without quotes, so each must already be a complete JSON value. No
// commands give [].
std::string Commands(const std::vector<game::Command>& commands, uint8_t player) {
  std::string out = "[";
  for (size_t i = 0; i < commands.size(); ++i) {
    if (i) out += ", ";
    out += game::EncodeCommand({player, commands[i]});
  }
  return out + "]";
}

}  // namespace

std::string TurnJson(const TurnReview& t) {
  return "{\"round\": " + std::to_string(t.Round) + ", \"player\": " + std::to_string(t.Player) +
         ", \"played\": " + Commands(t.Played, t.Player) + ", \"value\": " + Number(t.Value) +
         ", \"best_value\": " + Number(t.BestValue) + ", \"loss\": " + Number(t.Loss) + ", \"grade\": \"" +
         Name(t.Graded) + "\", \"best\": " + Commands(t.Best, t.Player) + "}";
}

std::string SummaryJson(const std::vector<TurnReview>& turns, uint8_t winner) {
  PlayerSummary s[3];
  Summarise(turns, s);
  std::string out = "{\"summary\": {\"turns\": " + std::to_string(turns.size()) +
                    ", \"winner\": " + std::to_string(winner) + ", \"deciding_round\": ";
  const auto decided = DecidingTurn(turns, winner);
  // The round is written, not the index into the turns; null when no turn decided.
  out += decided ? std::to_string(turns[*decided].Round) : "null";
  for (int p = 1; p < 3; ++p) {
    out += ", \"player" + std::to_string(p) + "\": {\"turns\": " + std::to_string(s[p].Turns) +
           ", \"inaccuracies\": " + std::to_string(s[p].Inaccuracies) +
           ", \"mistakes\": " + std::to_string(s[p].Mistakes) +
           ", \"blunders\": " + std::to_string(s[p].Blunders) + ", \"mean_loss\": " + Number(s[p].MeanLoss) +
           ", \"accuracy\": " + Number(s[p].Accuracy) + "}";
  }
  return out + "}}";
}

}  // namespace review
