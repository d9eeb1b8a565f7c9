#include "App/GameState.h"
