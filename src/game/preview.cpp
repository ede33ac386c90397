/*
 * Answers what a command would do without changing the match: ReachOf asks Legal, and Preview
 * plays a legal command on copies.
 */
#include "game/preview.h"

namespace game {

Reach ReachOf(const Match& m, const std::optional<TCellPos>& selected, TCellPos cell) {
  if (selected) {
    // At most one of these two can be legal: an attack needs a target the player does not own, an
    // exchange one they do.
    if (Legal(m, Command::Attack(*selected, cell)) == Reason::Ok) return Reach::Attack;
    if (Legal(m, Command::Exchange(*selected, cell)) == Reason::Ok) return Reach::Exchange;
    return Reach::None;
  }
  if (m.Carrying.Active() && Legal(m, Command::Drop(cell)) == Reason::Ok) return Reach::Drop;
  return Reach::None;
}

std::optional<Outcome> Preview(const Match& m, const Command& c) {
  if (Legal(m, c) != Reason::Ok) return std::nullopt;
  Outcome o;
  switch (c.Kind) {
    case CommandKind::Attack: {
      // A fight touches two cells only: play it on copies of them.
      TCell attacker = m.At(c.A), target = m.At(c.B);
      o.Taken = Fight(attacker, target, m.Player);
      o.AttackerKeeps = attacker.Units;
      o.DefenderKeeps = target.Units;
      return o;
    }
    case CommandKind::Drop: {
      // A drop reads the carry as well as the tile, so it needs a copy of the match.
      Match after = m;
      Apply(after, c, nullptr);
      o.Holds = after.At(c.A).Units;
      return o;
    }
    default:
      return o;
  }
}

}  // namespace game
