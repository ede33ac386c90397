/*
 * Timer ticks step the animation counters kept in Game: the arrow's phase, the warning blink and
 * both snakes' frames.
 */
#include "shell/form.h"

void TForm1::PfeilTimerTimer() {
  Game.ArrowPhase = Game.ArrowPhase < 8 ? uint8_t(Game.ArrowPhase + 4) : 0;
}

void TForm1::WarnTimerTimer() {
  if (Game.WarnPhase > 1) {
    --Game.WarnPhase;
  } else {
    // The phase falls from 3 to 1 here, then WarnTimer2 raises it to 3 and clears it;
    // ShowRoundEvents starts a blink only from 0.
    WarnTimer.SetEnabled(false);
    WarnTimer2.SetEnabled(true);
  }
}

void TForm1::WarnTimer2Timer() {
  if (Game.WarnPhase < 3) {
    ++Game.WarnPhase;
  } else {
    WarnTimer2.SetEnabled(false);
    Game.WarnPhase = 0;
  }
}

void TForm1::SchlangenTimer1Timer() {
  for (int p = 1; p <= 2; ++p) {
    TSnakeAnim& a = Game.SnakeAnim[p];
    a.Frame = uint8_t(a.Frame + a.Step);
    if (a.Kind < SnakeFrames.size() && a.Frame == SnakeFrames[a.Kind]) a.Step = -1;
    if (a.Frame == 0) a.Step = +1;
  }
}
