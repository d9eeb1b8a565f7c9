#include "Session/GameState.h"
