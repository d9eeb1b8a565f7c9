#include "Input/AimSolver.h"
