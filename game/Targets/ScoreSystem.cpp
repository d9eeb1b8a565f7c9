#include "Targets/ScoreSystem.h"
