/*
 * Has the rules core fight between two map cells, then recounts both players' totals.
 */
#include "game/rules.h"
#include "shell/form.h"

void TForm1::Kampfberechnen(uint16_t AttackX, uint16_t AttackY, uint16_t TargetX, uint16_t TargetY,
                            uint8_t NewOwner) {
  game::Fight(Game.Map[AttackX][AttackY], Game.Map[TargetX][TargetY], NewOwner);
  ResBerechnen();
}
