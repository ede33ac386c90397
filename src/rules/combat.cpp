#include "shell/form.h"

void TForm1::Kampfberechnen(uint16_t AttackX, uint16_t AttackY, uint16_t TargetX, uint16_t TargetY,
                            uint8_t NewOwner) {
  TCell& a = Game.Map[AttackX][AttackY];
  TCell& b = Game.Map[TargetX][TargetY];
  const unsigned uA = a.Units, uB = b.Units;
  const unsigned eA = a.Element, eB = b.Element;
  // The element that beats the other's fights double.
  const unsigned fA = eB == (eA + 1) % 3 ? 2 : 1;
  const unsigned fB = eA == (eB + 1) % 3 ? 2 : 1;
  const unsigned sA = uA * fA;
  const unsigned sB = uB * fB;
  if (sB > sA) {
    b.Units = uint8_t(uB - sA / fB);
    a.Units = 0;
  } else {
    a.Units = uint8_t(uA - sB / fA);
    b.Units = 0;
    b.Owner = NewOwner;
  }
  ResBerechnen();
}
