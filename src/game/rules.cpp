/*
 * Decides which commands may be played and carries them out. Legal changes nothing and names the
 * first rule a command breaks; Apply repeats none of those checks and relies on an Ok from Legal.
 * Ending a turn passes the move from player 1 to 2, or from 2 through EndRound back to 1, and then
 * looks for a winner. LegalCommands lists what Legal would accept but tests the conditions itself,
 * so a changed rule must be changed in both.
 */
#include "game/rules.h"

#include <algorithm>

namespace game {

// Ageing adds 3 to the terrain, so the remainder, and with it the growth, stays the same for the
// tile's whole life: 1, 4 and 7 all gain 2.
uint8_t Growth(uint8_t t) {
  switch (t % 3) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 1;
  }
}

namespace {

// Whether a tile moves up a class at this round end, by variant and life left.
bool AgesNow(uint8_t t, uint8_t life) {
  // These steps match SetupLife, so a tile that ages has the life a new tile of its next terrain
  // is dealt. Terrain 1 starts with life 6 and turns into 4 when life reaches 4, then into 7 at
  // life 2.
  switch (t % 3) {
    case 0:
      return life % 3 == 0;
    case 1:
      return life % 2 == 0;
    default:
      return true;
  }
}

// A cell that may be named in a command: inside the board and not a hole.
Reason Tile(const Match& m, TCellPos p) {
  // The bounds come first because the terrain test below indexes the board.
  if (!m.Inside(p.X, p.Y)) return Reason::Outside;
  if (m.At(p).Terrain == 0) return Reason::Hole;
  return Reason::Ok;
}

Reason OwnTile(const Match& m, TCellPos p) {
  const Reason r = Tile(m, p);
  if (r != Reason::Ok) return r;
  return m.At(p).Owner == m.Player ? Reason::Ok : Reason::NotOwn;
}

void Emit(Events* events, Event e) {
  if (events) events->push_back(e);
}

// Ends the carry without using the regrouping. The count is assigned, not added: the pick-up
// emptied the tile, and Legal refuses attacks, exchanges and further pick-ups while snakes are
// carried, so it is still empty.
void PutCarryBack(Match& m, Events* events) {
  Carry& c = m.Carrying;
  if (m.Inside(c.FromX, c.FromY)) m.Board[c.FromX][c.FromY].Units = c.Units;
  c.Element = -1;
  Emit(events, {EventKind::PutBack, {c.FromX, c.FromY}, {}, m.Player, m.Round, c.Units});
}

}  // namespace

const char* Describe(Reason r) {
  switch (r) {
    case Reason::Ok:
      return "allowed";
    case Reason::GameOver:
      return "the game is over";
    case Reason::Outside:
      return "the cell is outside the board";
    case Reason::Hole:
      return "the cell is a hole";
    case Reason::NotOwn:
      return "the tile is not the player's";
    case Reason::OwnTarget:
      return "the player's own tile cannot be attacked";
    case Reason::NotNeighbour:
      return "the tiles are not neighbours";
    case Reason::SameCell:
      return "a tile cannot be exchanged with itself";
    case Reason::AttackUsed:
      return "the attack of this turn has been played";
    case Reason::RegroupingUsed:
      return "the regrouping of this turn has been played";
    case Reason::Carrying:
      return "snakes are being carried";
    case Reason::NotCarrying:
      return "no snakes are being carried";
    case Reason::OtherElement:
      return "the tile is of another element";
    case Reason::TooManySnakes:
      return "the tile would hold more than 255 snakes";
  }
  return "unknown";
}

// Cells off the board are left out, so a corner has fewer than six: (0,0) on a 5 by 5 board yields
// (1,0) and (0,1).
int Neighbours(TCellPos cell, int columns, int rows, TCellPos out[6]) {
  const int x = cell.X, y = cell.Y;
  // Rows above and below: even rows reach left, odd rows reach right.
  const int lx = (y & 1) ? x : x - 1;
  const int candidates[6][2] = {{lx, y - 1}, {lx + 1, y - 1}, {x - 1, y},
                                {x + 1, y},  {lx, y + 1},     {lx + 1, y + 1}};
  int n = 0;
  for (const auto& c : candidates) {
    if (c[0] >= 0 && c[1] >= 0 && c[0] < columns && c[1] < rows)
      out[n++] = TCellPos{uint16_t(c[0]), uint16_t(c[1])};
  }
  return n;
}

Reason Legal(const Match& m, const Command& c) {
  if (m.Over) return Reason::GameOver;
  Reason r = Reason::Ok;
  switch (c.Kind) {
    case CommandKind::EndTurn:
      return Reason::Ok;
    case CommandKind::PutBack:
      return m.Carrying.Active() ? Reason::Ok : Reason::NotCarrying;
    case CommandKind::Attack:
      if (!m.MoveAvailable) return Reason::AttackUsed;
      if (m.Carrying.Active()) return Reason::Carrying;
      if ((r = OwnTile(m, c.A)) != Reason::Ok) return r;
      if ((r = Tile(m, c.B)) != Reason::Ok) return r;
      if (m.At(c.B).Owner == m.Player) return Reason::OwnTarget;
      return AreNeighbours(c.A, c.B) ? Reason::Ok : Reason::NotNeighbour;
    case CommandKind::Exchange:
      if (!m.SwapAvailable) return Reason::RegroupingUsed;
      if (m.Carrying.Active()) return Reason::Carrying;
      if ((r = OwnTile(m, c.A)) != Reason::Ok) return r;
      if ((r = OwnTile(m, c.B)) != Reason::Ok) return r;
      return c.A == c.B ? Reason::SameCell : Reason::Ok;
    case CommandKind::PickUp:
      if (!m.SwapAvailable) return Reason::RegroupingUsed;
      if (m.Carrying.Active()) return Reason::Carrying;
      return OwnTile(m, c.A);
    case CommandKind::Drop: {
      if (!m.Carrying.Active()) return Reason::NotCarrying;
      if (!m.SwapAvailable) return Reason::RegroupingUsed;
      // The tile the snakes came from passes these tests too. Dropping them there uses up the
      // regrouping, which putting them back does not.
      if ((r = OwnTile(m, c.A)) != Reason::Ok) return r;
      const TCell& t = m.At(c.A);
      if (t.Element != m.Carrying.Element) return Reason::OtherElement;
      // A drop that would pass 255 snakes is refused: the carry goes on.
      return t.Units + m.Carrying.Units <= 255 ? Reason::Ok : Reason::TooManySnakes;
    }
  }
  return Reason::Ok;
}

bool Fight(TCell& a, TCell& b, uint8_t newOwner) {
  const unsigned uA = a.Units, uB = b.Units;
  const unsigned eA = a.Element, eB = b.Element;
  // The element that beats the other's fights double.
  const unsigned fA = eB == (eA + 1) % 3 ? 2 : 1;
  const unsigned fB = eA == (eB + 1) % 3 ? 2 : 1;
  // Five snakes of element 0 attacking eight of element 1 count as 10 against 8. The attacker wins
  // and loses 8 / 2 = 4, keeping 1.
  const unsigned sA = uA * fA;
  const unsigned sB = uB * fB;
  if (sB > sA) {
    // The loss is turned back into the winner's own snakes and rounded down. As sB is greater than
    // sA, the defender keeps at least one.
    b.Units = uint8_t(uB - sA / fB);
    a.Units = 0;
    return false;
  }
  // In a tie this comes to 0: the target is taken, but both tiles are left empty.
  a.Units = uint8_t(uA - sB / fA);
  b.Units = 0;
  b.Owner = newOwner;
  return true;
}

void EndRound(Match& m, Events* events) {
  m.Round = uint16_t(m.Round + 1);
  m.Player = 1;
  uint32_t grown = 0, aged = 0, vanished = 0;
  bool warned = false;
  for (int x = 0; x < m.Columns(); ++x) {
    TCell* column = m.Board[x];
    for (int y = 0; y < m.Rows(); ++y) {
      TCell& c = column[y];
      // Tiles nobody owns neither wear nor grow; their life starts to run once a player takes
      // them.
      if (c.Terrain == 0 || c.Owner == 0) continue;
      const uint8_t t = c.Terrain;
      // The test keeps a life of 0 from wrapping to 255. A tile dealt with life 0, such as terrain
      // 9, vanishes at its first round end under an owner.
      if (c.Life > 0) --c.Life;
      // One warning per round end is enough, however many tiles reach their last round.
      if (c.Life == 1 && !warned) {
        warned = true;
        Emit(events, {EventKind::WarningStarts, {uint16_t(x), uint16_t(y)}, {}, 0, m.Round, 0});
      }
      if (c.Life == 0) {
        // Clearing the terrain alone makes the hole. Owner and snakes stay in the cell, and the
        // event below still reads them.
        c.Terrain = 0;
        ++vanished;
        Emit(events, {EventKind::TileVanished, {uint16_t(x), uint16_t(y)}, {}, c.Owner, m.Round, c.Units});
        continue;
      }
      c.Units = uint8_t(std::min(255, c.Units + Growth(t)));
      ++grown;
      if (AgesNow(t, c.Life)) {
        c.Terrain = uint8_t(t + 3);
        ++aged;
      }
    }
  }
  if (events) {
    Event e{EventKind::RoundEnded, {}, {}, 0, m.Round, grown};
    e.Aged = aged;
    e.Vanished = vanished;
    events->push_back(e);
  }
}

void Apply(Match& m, const Command& c, Events* events) {
  switch (c.Kind) {
    case CommandKind::Attack: {
      // The attack is used up whether it succeeds or not.
      m.MoveAvailable = false;
      const bool taken = Fight(m.At(c.A), m.At(c.B), m.Player);
      Emit(events, {taken ? EventKind::TileTaken : EventKind::AttackLost, c.A, c.B, m.Player, m.Round, 0});
      break;
    }
    case CommandKind::Exchange: {
      // Only element and snakes change places; terrain and life stay with the cell.
      TCell& a = m.At(c.A);
      TCell& b = m.At(c.B);
      std::swap(a.Element, b.Element);
      std::swap(a.Units, b.Units);
      m.SwapAvailable = false;
      Emit(events, {EventKind::Exchanged, c.A, c.B, m.Player, m.Round, 0});
      break;
    }
    case CommandKind::PickUp: {
      TCell& t = m.At(c.A);
      m.Carrying = Carry{int8_t(t.Element), t.Units, c.A.X, c.A.Y};
      t.Units = 0;
      Emit(events, {EventKind::PickedUp, c.A, {}, m.Player, m.Round, m.Carrying.Units});
      break;
    }
    case CommandKind::Drop: {
      TCell& t = m.At(c.A);
      t.Units = uint8_t(t.Units + m.Carrying.Units);
      // The carried count is left in place because the event below reports it.
      m.Carrying.Element = -1;
      m.SwapAvailable = false;
      Emit(events, {EventKind::Dropped, c.A, {}, m.Player, m.Round, m.Carrying.Units});
      break;
    }
    case CommandKind::PutBack:
      PutCarryBack(m, events);
      break;
    case CommandKind::EndTurn: {
      // Snakes still carried go back to their tile first, so none change
      // sides or vanish at the turn change. It is a put-back, not a drop:
      // nothing of the regrouping is used by it.
      if (m.Carrying.Active()) PutCarryBack(m, events);
      m.MoveAvailable = true;
      m.SwapAvailable = true;
      if (m.Player > 1) {
        EndRound(m, events);
      } else {
        m.Player = uint8_t(m.Player + 1);
      }
      Emit(events, {EventKind::TurnChanged, {}, {}, m.Player, m.Round, 0});
      // Counted after the round end, so tiles that have just vanished can decide the game. If both
      // players lost their last tile there, nobody wins.
      const TileCount n = CountTiles(m);
      if (n.Of[1] == 0 || n.Of[2] == 0) {
        m.Over = true;
        m.Winner = n.Of[1] == 0 && n.Of[2] == 0 ? 0 : n.Of[1] == 0 ? 2 : 1;
        Emit(events, {EventKind::GameOver, {}, {}, m.Winner, m.Round, 0});
      }
      break;
    }
  }
}

void LegalCommands(const Match& m, std::vector<Command>& out) {
  out.clear();
  if (m.Over) return;
  const bool carrying = m.Carrying.Active();
  if (carrying) out.push_back(Command::PutBack());
  const bool regroup = m.SwapAvailable && !carrying;
  const bool attack = m.MoveAvailable && !carrying;
  const int columns = m.Columns(), rows = m.Rows();
  const TCell* cells = m.Board[0];
  const int total = columns * rows;
  // The player's tiles first, so that exchanges cost their own number squared, not the board's.
  thread_local std::vector<TCellPos> own;
  own.clear();
  // Cells are numbered column by column: with 10 rows, cell 23 is x = 2, y = 3.
  for (int i = 0; i < total; ++i) {
    if (cells[i].Terrain != 0 && cells[i].Owner == m.Player)
      own.push_back({uint16_t(i / rows), uint16_t(i % rows)});
  }
  for (size_t i = 0; i < own.size(); ++i) {
    const TCellPos p = own[i];
    const TCell& c = m.At(p);
    if (carrying) {
      if (c.Element == m.Carrying.Element && c.Units + m.Carrying.Units <= 255)
        out.push_back(Command::Drop(p));
      continue;
    }
    if (regroup) {
      out.push_back(Command::PickUp(p));
      // Exchanging p with q equals exchanging q with p, so pairing each tile with later ones lists
      // every pair once.
      for (size_t j = i + 1; j < own.size(); ++j) out.push_back(Command::Exchange(p, own[j]));
    }
    if (attack) {
      TCellPos around[6];
      const int n = Neighbours(p, columns, rows, around);
      for (int k = 0; k < n; ++k) {
        const TCell& t = m.At(around[k]);
        if (t.Terrain != 0 && t.Owner != m.Player) out.push_back(Command::Attack(p, around[k]));
      }
    }
  }
  // Ending the turn is legal until the game is over, so the list is empty only then.
  out.push_back(Command::EndTurn());
}

}  // namespace game
