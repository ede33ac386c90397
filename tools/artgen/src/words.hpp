// The words drawn into pictures: translated by the game's catalogues when the
// generator is built with them, else as written.
#pragma once

#ifdef KESSARINE_ARTGEN_LANGUAGES
#include "i18n/tr.h"
#else
#define N_(text) text
inline const char* Tr(const char* id) {
  return id;
}
#endif
