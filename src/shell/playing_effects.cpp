// The window's side of the sound effects: which sides people play, and one
// call that plays an effect on its group's channel.
#include "shell/form.h"

std::array<bool, 3> TForm1::PeopleSides() const {
  return {false, !ComputerFor(1).has_value(), !ComputerFor(2).has_value()};
}

void TForm1::PlayEffect(sfx::Effect effect) {
  Effects.Play(size_t(effect), sfx::Channel(effect));
}
