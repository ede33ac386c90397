/*
 * Turns the events of one command into the cues to play, and gives a cue its file name and mixer
 * channel. ForCommand reads the match as it stood before the command together with the events that
 * came of it, and returns the cues in event order without repeats. Nothing is kept between calls,
 * and playing the cues is left to the caller.
 */
#include "shell/sound_effects.h"

namespace sfx {

const char* Name(Effect effect) {
  // The remainder keeps the index inside the table: kCount, 15, would give 15 % 15 = 0, "select".
  return kNames[size_t(effect) % kNames.size()];
}

int Channel(Effect effect) {
  switch (effect) {
    case Effect::Select:
    case Effect::Refused:
    case Effect::Button:
      return 0;
    case Effect::AttackWon:
    case Effect::TileTaken:
    case Effect::AttackHeld:
      return 1;
    case Effect::Exchange:
    case Effect::PickUp:
    case Effect::SetDown:
      return 2;
    case Effect::Growth:
    case Effect::Vanish:
    case Effect::Warning:
      return 3;
    case Effect::Turn:
      return 4;
    default:
      return 5;  // the end of a game
  }
}

std::vector<std::string> Names() {
  return {kNames.begin(), kNames.end()};
}

std::vector<Effect> ForCommand(const game::Match& before, const game::Command& command,
                               const game::Events& events, const std::array<bool, 3>& people) {
  std::vector<Effect> out;
  auto once = [&out](Effect e) {
    for (Effect seen : out)
      if (seen == e) return;
    out.push_back(e);
  };
  bool over = false;
  // Looked for in a pass of its own, since a TurnChanged may stand ahead of the GameOver in the
  // list.
  for (const game::Event& e : events) over = over || e.Kind == game::EventKind::GameOver;
  for (const game::Event& e : events) {
    switch (e.Kind) {
      case game::EventKind::TileTaken: {
        // The owner must come from the board before the command, where a taken tile still shows
        // whose it was.
        const TCell& target = before.Board[command.B.X][command.B.Y];
        once(target.Owner == 0 ? Effect::AttackWon : Effect::TileTaken);
        break;
      }
      case game::EventKind::AttackLost:
        once(Effect::AttackHeld);
        break;
      case game::EventKind::Exchanged:
        once(Effect::Exchange);
        break;
      case game::EventKind::PickedUp:
        once(Effect::PickUp);
        break;
      case game::EventKind::Dropped:
      case game::EventKind::PutBack:
        once(Effect::SetDown);
        break;
      case game::EventKind::TileVanished:
        once(Effect::Vanish);
        break;
      case game::EventKind::RoundEnded:
        if (e.Count > 0) once(Effect::Growth);
        break;
      case game::EventKind::WarningStarts:
        once(Effect::Warning);
        break;
      case game::EventKind::TurnChanged:
        // The cue tells a person it is their turn; a decided game has none.
        if (!over && e.Player <= 2 && people[e.Player]) once(Effect::Turn);
        break;
      case game::EventKind::GameOver: {
        // A person beaten by the computer, or nobody winning, hears the defeat.
        const bool anyPerson = people[1] || people[2];
        // With people {false, true, false}, a win by player 2 gives Defeat; between two computers
        // a win by either gives Victory.
        const bool won = e.Player != 0 && (people[e.Player] || !anyPerson);
        once(won ? Effect::Victory : Effect::Defeat);
        break;
      }
    }
  }
  return out;
}

}  // namespace sfx
