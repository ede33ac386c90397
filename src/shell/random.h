// The generator lives with the rules core; kept here for older includes.
#pragma once
#include "game/random.h"
