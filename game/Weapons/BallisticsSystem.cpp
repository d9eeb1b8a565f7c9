#include "Weapons/BallisticsSystem.h"
